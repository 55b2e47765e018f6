#include "settings/debug_log.h"

#include "platform/win32.h"

const char kDebugLogName[] = "Trove.Dbg";

void OpenDebugLog(DebugLog& log) {
  CloseDebugLog(log);
  // Binary mode with explicit CR LF, so the file reads the same whichever
  // C runtime wrote it.
  log.File = OpenFileStream(kDebugLogName, "wb");
}

void LogText(DebugLog& log, const char* text) {
  if (log.File && text) std::fputs(text, log.File);
}

void LogLine(DebugLog& log, const char* label, const char* value) {
  if (!log.File) return;
  LogText(log, label);
  LogText(log, value);
  std::fputs("\r\n", log.File);
  std::fflush(log.File);
}

void CloseDebugLog(DebugLog& log) {
  if (log.File) std::fclose(log.File);
  log.File = nullptr;
}
