// Fault injection: calls made to fail on purpose by tests.
#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/emu/internal.h"

namespace emu {
namespace {

struct ActiveFault {
  Fault fault;
  int skipLeft;
  // Reaching 0 disables the fault. A negative value never counts down.
  int timesLeft;       // -1: no limit
  long bytesLeft;      // stream faults: bytes still let through
};

std::vector<ActiveFault>& Faults() {
  static std::vector<ActiveFault> faults;
  return faults;
}

// Case-insensitive substring test; an empty part matches every subject.
bool ContainsNoCase(std::string_view text, std::string_view part) {
  if (part.empty()) return true;
  auto it = std::search(text.begin(), text.end(), part.begin(), part.end(),
                        [](char a, char b) {
                          return std::tolower((unsigned char)a) ==
                                 std::tolower((unsigned char)b);
                        });
  return it != text.end();
}

}  // namespace

void InjectFault(const Fault& fault) {
  // A negative shortBytes is stored as a budget of 0.
  Faults().push_back({fault, fault.skip, fault.times,
                      fault.shortBytes < 0 ? 0 : fault.shortBytes});
}

void ClearFaults() { Faults().clear(); }

// A fault with no limit (timesLeft -1) does not keep this from returning true.
bool FaultsSpent() {
  for (const auto& f : Faults())
    if (f.timesLeft > 0) return false;
  return true;
}

namespace detail {

// Checks for a match without using up skips or times.
bool FaultPending(Call call, std::string_view subject) {
  for (const auto& f : Faults())
    if (f.fault.call == call && f.timesLeft != 0 &&
        ContainsNoCase(subject, f.fault.pathContains))
      return true;
  return false;
}

// The first matching fault with no skips left fires. Each match still being skipped consumes one
// skip, and the search moves on to the next fault.
bool FaultFires(Call call, std::string_view subject, long* bytes) {
  for (auto& f : Faults()) {
    if (f.fault.call != call || f.timesLeft == 0 ||
        !ContainsNoCase(subject, f.fault.pathContains))
      continue;
    if (f.skipLeft > 0) {
      --f.skipLeft;
      continue;
    }
    if (f.timesLeft > 0) --f.timesLeft;
    if (bytes) {
      // The byte budget caps the request: with 30 left, a request for 20 lets 20 through, and the
      // next request for 20 gets 10.
      long let = std::min(*bytes, f.bytesLeft);
      f.bytesLeft -= let;
      *bytes = let;
    }
    SetError(f.fault.error);
    return true;
  }
  return false;
}

}  // namespace detail
}  // namespace emu
