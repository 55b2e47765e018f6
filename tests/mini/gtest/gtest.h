// A small stand-in for the few parts of GoogleTest that the Windows rule
// tests use, for the Windows build (Debian has no GoogleTest for mingw-w64):
// TEST, the EXPECT_/ASSERT_ checks with streamed messages, SCOPED_TRACE and
// testing::Message. mini_main.cpp runs every test and reports each one.
#pragma once

#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace mini {

// One registered test: suite and name for its report line, and the function that runs it.
struct Test {
  const char* suite;
  const char* name;
  void (*body)();
};

// Function-local statics are built on first use, so a registrar that runs during any file's static
// initialization finds the list ready.
inline std::vector<Test>& Tests() {
  static std::vector<Test> all;
  return all;
}
// Set by each Failure's destructor; the runner resets it before every test.
inline bool& CurrentFailed() {
  static bool failed = false;
  return failed;
}
// Stack of SCOPED_TRACE texts, pushed by Trace's constructor and popped by its destructor.
inline std::vector<std::string>& Traces() {
  static std::vector<std::string> traces;
  return traces;
}

// A TEST's static Registrar appends the test when it is constructed, so tests run in the order
// their registrars were built.
struct Registrar {
  Registrar(const char* suite, const char* name, void (*body)()) {
    Tests().push_back({suite, name, body});
  }
};

// A value as text for a failure message.
template <typename T>
void Print(std::ostream& out, const T& v) {
  // Streamable values print directly; ranges print as {a, b, ...}, recursing for each element;
  // anything else prints as <value>.
  if constexpr (requires { out << v; }) {
    out << v;
  } else if constexpr (requires { v.begin(); v.end(); }) {
    out << "{";
    const char* sep = "";
    for (const auto& e : v) {
      out << sep;
      Print(out, e);
      sep = ", ";
    }
    out << "}";
  } else {
    out << "<value>";
  }
}
// Quotes make empty text and edge spaces visible in a failure; a null char pointer prints as
// (null).
inline void Print(std::ostream& out, const std::string& v) { out << '"' << v << '"'; }
inline void Print(std::ostream& out, const char* v) {
  if (v) out << '"' << v << '"'; else out << "(null)";
}
inline void Print(std::ostream& out, char* v) { Print(out, static_cast<const char*>(v)); }
// These character types print as numbers rather than as characters.
inline void Print(std::ostream& out, unsigned char v) { out << static_cast<unsigned>(v); }
inline void Print(std::ostream& out, char16_t v) { out << static_cast<unsigned>(v); }

template <typename A, typename B>
std::string Describe(const char* ea, const char* eb, const A& a, const B& b, const char* op) {
  std::ostringstream s;
  s << "expected " << ea << " " << op << " " << eb << "\n    left:  ";
  Print(s, a);
  s << "\n    right: ";
  Print(s, b);
  return s.str();
}

// Each comparison returns empty text when it holds and the description otherwise; MINI_CHECK
// treats empty text as a pass.
#define MINI_COMPARISON(Name, op)                                                        \
  template <typename A, typename B>                                                      \
  std::string Name(const A& a, const B& b, const char* ea, const char* eb) {             \
    if (a op b) return {};                                                               \
    return Describe(ea, eb, a, b, #op);                                                  \
  }
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
// Signed and unsigned operands, such as size() against an int literal, compare here without
// sign-compare warnings.
MINI_COMPARISON(Eq, ==)
MINI_COMPARISON(Ne, !=)
MINI_COMPARISON(Lt, <)
MINI_COMPARISON(Le, <=)
MINI_COMPARISON(Gt, >)
MINI_COMPARISON(Ge, >=)
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
#undef MINI_COMPARISON

inline std::string StrEq(const char* a, const char* b, const char* ea, const char* eb) {
  // Two null pointers count as equal; a null pointer never equals text.
  if ((!a && !b) || (a && b && std::strcmp(a, b) == 0)) return {};
  return Describe(ea, eb, a, b, "==");
}

// One failed check: reported (with its message and traces) when the
// statement that made it ends.
class Failure {
 public:
  Failure(const char* file, int line, std::string what) : file_(file), line_(line), what_(std::move(what)) {}
  // Reporting from the destructor lets the streamed message build up first, because the temporary
  // lives until the end of the full statement.
  ~Failure() {
    CurrentFailed() = true;
    std::cout << file_ << ":" << line_ << ": failure: " << what_ << "\n";
    const std::string more = message_.str();
    if (!more.empty()) std::cout << "    " << more << "\n";
    // Innermost trace first.
    for (auto it = Traces().rbegin(); it != Traces().rend(); ++it)
      std::cout << "    trace: " << *it << "\n";
  }
  template <typename T>
  Failure& operator<<(const T& v) {
    message_ << v;
    return *this;
  }

 private:
  const char* file_;
  int line_;
  std::string what_;
  std::ostringstream message_;
};

// Turns "return Failure << ..." into a statement of type void.
struct Voidify {
  // Assignment binds looser than <<, so the whole streamed Failure is built before this yields
  // void, which lets ASSERT_ return from a void body.
  void operator=(const Failure&) {}
};

class Message {
 public:
  template <typename T>
  Message& operator<<(const T& v) {
    text_ << v;
    return *this;
  }
  std::string str() const { return text_.str(); }

 private:
  std::ostringstream text_;
};

struct Trace {
  explicit Trace(const std::string& text) { Traces().push_back(text); }
  // A Message's text is taken once, when the trace is pushed.
  explicit Trace(const Message& m) : Trace(m.str()) {}
  template <typename T>
  explicit Trace(const T& v) : Trace((Message() << v).str()) {}
  // Popping in the destructor ties each trace to the scope of its variable.
  ~Trace() { Traces().pop_back(); }
};

}  // namespace mini

namespace testing {
using Message = mini::Message;
}

#define MINI_CAT2(a, b) a##b
#define MINI_CAT(a, b) MINI_CAT2(a, b)

// Declares the body, registers it through a static Registrar named after the suite and test, then
// opens the body's definition; a repeated suite and name pair clashes at compile time.
#define TEST(suite, name)                                                          \
  static void suite##_##name##_Body();                                             \
  static const mini::Registrar suite##_##name##_registrar(#suite, #name,           \
                                                          suite##_##name##_Body); \
  static void suite##_##name##_Body()

// __LINE__ in the name lets traces on different lines share one scope.
#define SCOPED_TRACE(text) const mini::Trace MINI_CAT(mini_trace_, __LINE__)(text)

// The initializer runs the check once; the empty then-branch keeps a caller's else from binding
// here, and a trailing << streams into the Failure temporary.
#define MINI_CHECK(check, on_failure)                                    \
  if (const std::string mini_failure_ = (check); mini_failure_.empty()) \
    ;                                                                    \
  else                                                                   \
    on_failure mini::Failure(__FILE__, __LINE__, mini_failure_)
// ASSERT_ checks put this in front, so the body returns once the failure has been reported.
#define MINI_RETURN return mini::Voidify() =

// Empty text when c converts to want, otherwise the given failure text.
#define MINI_BOOL(c, want, text) \
  (static_cast<bool>(c) == want ? std::string() : std::string(text))

#define EXPECT_TRUE(c) MINI_CHECK(MINI_BOOL(c, true, "expected true: " #c), )
#define EXPECT_FALSE(c) MINI_CHECK(MINI_BOOL(c, false, "expected false: " #c), )
#define ASSERT_TRUE(c) MINI_CHECK(MINI_BOOL(c, true, "expected true: " #c), MINI_RETURN)
#define ASSERT_FALSE(c) MINI_CHECK(MINI_BOOL(c, false, "expected false: " #c), MINI_RETURN)
#define EXPECT_EQ(a, b) MINI_CHECK(mini::Eq((a), (b), #a, #b), )
#define EXPECT_NE(a, b) MINI_CHECK(mini::Ne((a), (b), #a, #b), )
#define EXPECT_LT(a, b) MINI_CHECK(mini::Lt((a), (b), #a, #b), )
#define EXPECT_LE(a, b) MINI_CHECK(mini::Le((a), (b), #a, #b), )
#define EXPECT_GT(a, b) MINI_CHECK(mini::Gt((a), (b), #a, #b), )
#define EXPECT_GE(a, b) MINI_CHECK(mini::Ge((a), (b), #a, #b), )
#define EXPECT_STREQ(a, b) MINI_CHECK(mini::StrEq((a), (b), #a, #b), )
#define ASSERT_EQ(a, b) MINI_CHECK(mini::Eq((a), (b), #a, #b), MINI_RETURN)
#define ASSERT_NE(a, b) MINI_CHECK(mini::Ne((a), (b), #a, #b), MINI_RETURN)
#define ASSERT_GT(a, b) MINI_CHECK(mini::Gt((a), (b), #a, #b), MINI_RETURN)
#define ASSERT_GE(a, b) MINI_CHECK(mini::Ge((a), (b), #a, #b), MINI_RETURN)
#define ASSERT_STREQ(a, b) MINI_CHECK(mini::StrEq((a), (b), #a, #b), MINI_RETURN)
