// Where the tests of the rules Windows defines for its calls run, on both
// sides: natively on a throw-away machine of the catalogue with a second
// fixed drive D:, and built for Windows on the running system (a Wine prefix
// made for the machine named in the environment variable RB_MACHINE, with a
// drive D: mapped by the test script). Each test works in the folders
// C:\RbRules and D:\RbRules, which start empty and are removed afterwards,
// and sees the current directory C:\ and the file calls in ANSI.
#pragma once

#include <memory>
#include <string>

#include "platform/win32.h"

class WindowsPlace {
 public:
  explicit WindowsPlace(const char* machine = "win98");
  ~WindowsPlace();
  WindowsPlace(const WindowsPlace&) = delete;
  WindowsPlace& operator=(const WindowsPlace&) = delete;

  // Whether the test runs on the machine it asked for; natively always,
  // under Wine only in the prefix of that machine. A test returns at once
  // when not.
  bool Here() const { return here_; }

  // Whether the calls are Wine's. Where Wine is known to differ from
  // Windows the test says so and leaves that check to the native side.
  static bool UnderWine();
  // Whether D: lies on another device than C:, so that a folder cannot be
  // renamed across; under Wine only when the test script could map D: to
  // another file system.
  static bool DrivesOnTwoDevices();

  // "C:\RbRules\" + rel (or of D:), a Windows path in ANSI.
  static std::string C(const std::string& rel = "");
  static std::string D(const std::string& rel = "");

  // A file made, or read back, through the Win32 calls; folders on the way
  // are made. `path` is a Windows path in the file calls' code page.
  static bool File(const std::string& path, const std::string& content = "");
  static std::string Read(const std::string& path);
  static bool Exists(const std::string& path);

 private:
  struct Machine;
  std::unique_ptr<Machine> machine_;
  bool here_ = true;
};

// Opens a place for `machine`, or leaves the test when the running system is
// another machine.
#define WINDOWS_PLACE(var, machine) \
  WindowsPlace var(machine);        \
  if (!var.Here()) return
