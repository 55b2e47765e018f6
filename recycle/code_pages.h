// Which code page a text is in. Paths on disk and in the index files are
// ANSI text; names shown to the host are OEM text; the file calls take and
// give ANSI text, or OEM text when the host switched them so (it normally
// does). Every decision between the two is made here.
#pragma once

#include <cstddef>

#include "platform/win32.h"

// True when the file calls take and give ANSI text, false when OEM.
bool FileApisAnsi();

// ANSI text converted to the OEM code page (CharToOemA) into `out`; false,
// with `out` empty, when the result does not fit `size` bytes. Text of ASCII
// characters alone is the same in both code pages and is copied as it is.
bool ToOemText(const char* ansi, char* out, size_t size);

// Text as the file calls gave it (a name found, a current directory) as
// shown text, into `out`: converted when the file calls are ANSI, copied
// when they are OEM already. False, with `out` empty, when it does not fit.
bool FileTextToShown(const char* text, char* out, size_t size);

// The UTF-16 text `wide` of `length` characters (no terminator among them)
// as ANSI text into `out` (at least `size` bytes, terminated), only when it
// converts without loss and back to the same UTF-16: the code page lacks no
// character and puts no look-alike in. False, with `out` empty, otherwise or
// when it does not fit.
bool WideToAnsiExact(const WCHAR* wide, int length, char* out, size_t size);
