// Runs every test registered with the small GoogleTest stand-in, one line
// per test; exits 1 when any failed.
#include <gtest/gtest.h>

int main() {
  int failed = 0;
  for (const mini::Test& t : mini::Tests()) {
    mini::CurrentFailed() = false;
    t.body();
    std::cout << (mini::CurrentFailed() ? "[  FAILED  ] " : "[       OK ] ") << t.suite << "."
              << t.name << std::endl;
    failed += mini::CurrentFailed();
  }
  std::cout << mini::Tests().size() << " tests, " << failed << " failed" << std::endl;
  return failed ? 1 : 0;
}
