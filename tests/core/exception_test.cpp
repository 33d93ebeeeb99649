/*
 * Checks the library's exception class, the ErrorInfo chain that describes a failure, and the
 * helpers that log or throw. An ErrorInfo can point to a cause, and format writes the cause first
 * and then its own text into the caller's buffer, without passing its end. The logic, domain and
 * runtime helpers write a log entry before they throw, while throw_exception leaves the log alone.
 * Tests of log output make their LogTail first, then compare the text logged after that point.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/Exception.h"
#include "core/File.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel;

namespace {

class DerivedFailure : public Exception {
 public:
  using Exception::Exception;
};

// Formats into a buffer full of 'x'. If format left out the terminator, the text would run on
// through the filler and its length would no longer equal the returned count.
std::string formatted(const ErrorInfo& info, int size = 256) {
  std::string buffer(static_cast<size_t>(size), 'x');
  int n = info.format(&buffer[0], size);
  std::string text(buffer.c_str());
  EXPECT_EQ(n, static_cast<int>(text.size()));
  return text;
}

}  // namespace

TEST(Exception, EmptyMessageReadsAsTheDynamicTypeNameAndKeepsIt) {
  DerivedFailure e;
  // The derived name can only be found once the object is complete, when what() is called: inside
  // the base constructor the dynamic type is still Exception. The second call must give the same
  // text.
  EXPECT_STREQ(e.what(), "(anonymous namespace)::DerivedFailure");
  EXPECT_STREQ(e.what(), "(anonymous namespace)::DerivedFailure");
  Exception from_null(static_cast<const char*>(nullptr));
  EXPECT_STREQ(from_null.what(), "zorel::Exception");
  Exception from_empty("");
  EXPECT_STREQ(from_empty.what(), "zorel::Exception");
}

TEST(Exception, LongMessageKeepsItsFirst2047Characters) {
  std::string text(3000, 'm');
  // Index 2046 holds the 2047th character, the last one kept; the 'X' after it is the first to be
  // dropped.
  text[2046] = 'L';
  text[2047] = 'X';
  Exception e(text.c_str());
  EXPECT_EQ(std::strlen(e.what()), 2047u);
  EXPECT_EQ(e.what()[2046], 'L');
  Exception copy(e);
  EXPECT_STREQ(copy.what(), e.what());
}

TEST(Exception, CarriesTheThrowSiteWhenTheMakersCodeGivesIt) {
  SourceLocation where("io.cpp", 12, "zorel::io::f");
  Exception e("bad", where);
  EXPECT_STREQ(e.location().file, "io.cpp");
  EXPECT_EQ(e.location().line, 12);
  EXPECT_STREQ(e.location().function, "zorel::io::f");
  EXPECT_EQ(Exception("x").location().line, 0);
}

// Plain text is written as " ('text')" with a leading space, so it can follow a cause directly:
// "i/o error" and then " ('N5zorel4FileE')". A TextualErrorInfo puts its first text in front
// without quotes. Type names are not demangled here.
TEST(ErrorInfo, ChainsFormatCauseFirstThenOwnText) {
  ErrorInfo cause("inner");
  ErrorInfo outer("outer", &cause);
  TextualErrorInfo textual("i/o error");
  ErrorInfo named("N5zorel4FileE", &textual);
  TextualErrorInfo fixed_and_text("Bad thing", "detail");
  ErrorInfo no_text;

  struct Case {
    const ErrorInfo* info;
    const char* expected;
  } cases[] = {
      {&cause, " ('inner')"},
      {&outer, " ('inner') ('outer')"},
      {&named, "i/o error ('N5zorel4FileE')"},
      {&fixed_and_text, "Bad thing ('detail')"},
      {&no_text, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(formatted(*c.info), c.expected);
}

TEST(ErrorInfo, FormatStaysInsideItsBuffer) {
  TextualErrorInfo info("0123456789", "abc");
  // Size 6 leaves room for five characters and the terminator; size 13 leaves room for twelve, so
  // the cut falls just after the opening bracket.
  EXPECT_EQ(formatted(info, 6), "01234");
  EXPECT_EQ(formatted(info, 13), "0123456789 (");
  char buffer[4] = {'a', 'b', 'c', 'd'};
  // With size 0 not even a terminator is written, so the first byte is still 'a'.
  EXPECT_EQ(info.format(buffer, 0), 0);
  EXPECT_EQ(buffer[0], 'a');
  EXPECT_EQ(info.format(nullptr, 10), 0);
}

TEST(SystemErrorInfo, CodeZeroTakesTheLastFailureAndHasNoLineBreakAtTheEnd) {
  File file;
  ASSERT_FALSE(file.open("/nonexistent-folder-for-test/file.bin", open_mode::in));
  // Made right after the failed open, because it picks up the system's last error and another
  // failing call in between could replace it.
  SystemErrorInfo info;
  EXPECT_EQ(info.code(), static_cast<unsigned>(ENOENT));
  std::string text = formatted(info);
  EXPECT_EQ(text, std::strerror(ENOENT));
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '\n');

  SystemErrorInfo with_path(EACCES, "save.dat");
  EXPECT_EQ(formatted(with_path), std::string(std::strerror(EACCES)) + " ('save.dat')");
}

TEST(ReportException, WritesTypeLocationAndMessageAsOneEntry) {
  coretest::LogTail tail;
  report_exception(SourceLocation("core/Allocator.cpp", 25, "zorel::Allocator::allocate"),
                   std::runtime_error("Allocator: Memory allocation failed."));
  // "[exception] error: " is 19 characters long, so the following lines start below the type name
  // and are then indented four more.
  const std::string blanks(19, ' ');
  EXPECT_EQ(tail.text(), "[exception] error: std::runtime_error\n" + blanks +
                             "    core/Allocator.cpp(25) : zorel::Allocator::allocate : \n" + blanks +
                             "    Allocator: Memory allocation failed.\n");
}

TEST(ReportException, EmptyLocationGivesALineOfFourSpaces) {
  coretest::LogTail tail;
  // An empty location still takes up its line, so the message stays on the third line of the
  // entry.
  report_exception(SourceLocation("", 0, nullptr), std::logic_error("oops"));
  const std::string blanks(19, ' ');
  EXPECT_EQ(tail.text(), "[exception] error: std::logic_error\n" + blanks + "    \n" + blanks + "    oops\n");
}

TEST(ThrowHelpers, ReportThenThrowTheStandardKinds) {
  coretest::LogTail tail;
  EXPECT_THROW(throw_logic_error(ZOREL_HERE("f"), "logic"), std::logic_error);
  EXPECT_THROW(throw_domain_error(ZOREL_HERE("f"), "domain"), std::domain_error);
  try {
    throw_runtime_error(ZOREL_HERE("zorel::g"), "runtime");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "runtime");
  }
  std::string log = tail.text();
  EXPECT_NE(log.find("[exception] error: std::logic_error\n"), std::string::npos);
  EXPECT_NE(log.find("[exception] error: std::domain_error\n"), std::string::npos);
  // The file name comes from ZOREL_HERE at the place of the call, while the function name is the
  // text given to the macro.
  EXPECT_NE(log.find("exception_test.cpp("), std::string::npos);
  EXPECT_NE(log.find(") : zorel::g : \n"), std::string::npos);
}

TEST(ThrowHelpers, ThrowExceptionDoesNotReport) {
  coretest::LogTail tail;
  try {
    throw_exception("NOT IMPLEMENTED");
    // Reached only if throw_exception returns, which would otherwise let the test pass without
    // checking anything.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "NOT IMPLEMENTED");
  }
  EXPECT_EQ(tail.text(), "");
}
