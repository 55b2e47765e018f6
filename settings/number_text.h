// Settings are stored as decimal text; these convert between the two forms.
#pragma once

// Reads a decimal number: leading white space, an optional sign, digits; the
// first other character ends it. No digits give 0. Values beyond the range
// of int are held at its nearest end instead of wrapping.
int TextToNumber(const char* text);

// Writes a number as decimal text. 12 bytes hold any int with its sign.
enum { kNumberTextSize = 12 };
void NumberToText(int value, char (&text)[kNumberTextSize]);
