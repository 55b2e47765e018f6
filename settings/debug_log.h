// The discovery log "Trove.Dbg": a plain text file in the current directory,
// replaced by each discovery run that has DebugMode on. Lines end in CR LF
// and are flushed as they end. When the file cannot be created every write
// is dropped and the caller carries on unchanged.
#pragma once

#include <cstdio>

extern const char kDebugLogName[];  // "Trove.Dbg"

struct DebugLog {
  FILE* File = nullptr;  // null: closed, or could not be created
};

// Creates (or empties) the log in the current directory.
void OpenDebugLog(DebugLog& log);
// Writes text without ending the line.
void LogText(DebugLog& log, const char* text);
// Writes label + value and ends the line.
void LogLine(DebugLog& log, const char* label, const char* value = "");
void CloseDebugLog(DebugLog& log);
