/*
 * Checks how descriptor scripts are split into commands, how values are defined and looked up, and
 * how arguments become strings, lists and numbers. A recording subclass of the parser receives the
 * commands of a load, stores them as text with their line, and carries out Define so that later
 * lookups have something to find. Splitting tests compare the stored texts; lookup tests first
 * load a few Define commands and then parse argument tokens straight into a list. Defines outlive
 * a load while the error text does not, so the order of loads inside a test matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/DescParserW.h"
#include "engine/base/StringUtil.h"
#include "platform/Text.h"
#include "temp_folder.h"

using Nimb::DataElement;
using Nimb::DescParserW;
using Nimb::ListDataElement;
using Nimb::SingleDataElementW;

namespace {

// Records every command as text with its line, every error with the line it stood on,
// and defines values the way a descriptor's Define command does.
class RecordingParser : public DescParserW {
 public:
  // The line is the one the command starts on, counted from 1, not the one it ends on: "\n\nCmd
  // (1, 2,\n3);" is expected to give 3.
  struct Command {
    std::wstring text;
    int line;
  };
  std::vector<Command> commands;
  std::vector<std::wstring> errors;
  std::vector<int> errorLines;
  // When set, HandleCommand returns false after it has recorded the command and done any Define,
  // so a load can be stopped without an error being reported.
  bool failCommands = false;

  // Replaces the whole set of separator flags, so a caller that still wants semicolons to end
  // commands has to pass that flag too.
  void SetOptions(int options) { mCmdSep = options; }
  int CurrentLine() const { return mCurrentLineNum; }
  const std::wstring& CommandText() const { return mCurrentLine; }

  // The line is copied here because the parser's line number is back at 0 once the load has ended.
  // The message still goes on to the base class, which keeps it for GetErrorText.
  bool Error(const std::wstring& message) override {
    errors.push_back(message);
    errorLines.push_back(mCurrentLineNum);
    return DescParserW::Error(message);
  }

  // The command is recorded before anything can fail, so a command that returns false still shows
  // up in the list.
  bool HandleCommand(const ListDataElement& params) override {
    commands.push_back({ElementToText(&params), mCurrentLineNum});
    // The cast relies on the parser having refused a command that starts with a list; such a
    // script ends in "Missing Command" and does not get here.
    std::wstring word = static_cast<const SingleDataElementW*>(params.at(0))->mString;
    // The command word is matched without regard to case. A Define with more or fewer than two
    // arguments is recorded like any other command but defines nothing.
    if (Nimb::WStringToUpper(word) == L"DEFINE" && params.size() == 3) {
      std::wstring name = Nimb::WStringToUpper(static_cast<const SingleDataElementW*>(params.at(1))->mString);
      // The old value goes before the new one is worked out. If resolving then fails, the name is
      // left undefined instead of keeping its earlier value, and a value that names the same entry
      // no longer finds the old one.
      mDefineMap.erase(name);
      const DataElement* value = params.at(2);
      if (value->mIsList) {
        auto list = std::make_unique<ListDataElement>();
        // The list is built aside and moved into the map only on success, so a half-resolved list
        // is not stored under the name.
        if (!ResolveList(*static_cast<const ListDataElement*>(value), list.get())) return false;
        mDefineMap[name] = std::move(list);
      } else {
        // A word that names an earlier define takes a copy of that value; any other token is kept
        // as written, quotes included. Duplicating gives the map entry its own element, so
        // redefining one name cannot free a value that another name holds.
        DataElement* defined = Dereference(static_cast<const SingleDataElementW*>(value)->mString);
        mDefineMap[name].reset(defined ? defined->Duplicate() : value->Duplicate());
      }
    }
    return !failCommands;
  }

  std::vector<std::wstring> CommandTexts() const {
    std::vector<std::wstring> out;
    for (const Command& c : commands) out.push_back(c.text);
    return out;
  }

  // Passes the byte count explicitly, because UTF-16 scripts contain zero bytes that would end a C
  // string early.
  bool Load(const std::string& bytes) { return LoadDescriptorFromMemory(bytes.data(), bytes.size()); }
};

// The single argument tokens of one command line, for the accessor tests.
std::unique_ptr<ListDataElement> Tokens(DescParserW& parser, const std::wstring& text) {
  auto list = std::make_unique<ListDataElement>();
  // A failed parse marks the test as failed but does not stop it; the caller gets whatever the
  // list holds by then.
  EXPECT_TRUE(parser.ParseToList(text, list.get(), false));
  return list;
}

}  // namespace

TEST(DescParser, SplitsCommands) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::wstring> commands;
    std::vector<int> lines;
  } cases[] = {
      {"empty file", "", {}, {}},
      {"blank and comment lines", "\n   \n# a comment; still comment\n\t# another\n", {}, {}},
      {"two commands on one line", "A 1; B 2", {L"(A, 1)", L"(B, 2)"}, {1, 1}},
      {"comment after a semicolon", "A 1;#note\n", {L"(A, 1)"}, {1}},
      {"hash inside a command is ordinary", "A x#y", {L"(A, x#y)"}, {1}},
      {"a command spans lines", "\n\nCmd (1, 2,\n3);", {L"(Cmd, (1, 2, 3))"}, {3}},
      {"line ends do not end commands", "A 1\nB 2;", {L"(A, 1, B, 2)"}, {1}},
      {"carriage returns vanish", "A\r\n 1\r;", {L"(A, 1)"}, {1}},
      {"line feed inside quotes stays", "Cmd 'a\r\nb';", {L"(Cmd, 'a\nb')"}, {1}},
      {"semicolon inside quotes", "Cmd \"a;b\"; C", {L"(Cmd, \"a;b\")", L"(C)"}, {1, 1}},
      {"comment line inside a quoted string", "Cmd 'a\n# b\nc';", {L"(Cmd, 'a\nc')"}, {1}},
      {"list then token", "Cmd a (b); Cmd (a)b", {L"(Cmd, a, (b))", L"(Cmd, (a), b)"}, {1, 1}},
      {"quotes stay in tokens", "Cmd 'a b' \"c d\"", {L"(Cmd, 'a b', \"c d\")"}, {1}},
      {"backslash outside quotes", "Cmd a\\ b", {L"(Cmd, a b)"}, {1}},
      {"doubled quotes", "Cmd 'it''s' ''''", {L"(Cmd, 'it''s', '''')"}, {1}},
      {"nested lists", "Cmd (1, (2, 3)), ()", {L"(Cmd, (1, (2, 3)), ())"}, {1}},
      {"empty command between semicolons", "A;;B", {L"(A)", L"(B)"}, {1, 1}},
      {"UTF-8 mark read as 8-bit", "\xEF\xBB\xBF" "Cmd", {L"(\u00ef\u00bb\u00bfCmd)"}, {1}},
  };
  for (const Case& c : cases) {
    // A fresh parser for each case keeps commands, errors and defines from leaking into the next
    // one.
    RecordingParser parser;
    EXPECT_TRUE(parser.Load(c.script)) << c.name;
    EXPECT_EQ(parser.CommandTexts(), c.commands) << c.name;
    std::vector<int> lines;
    for (const auto& command : parser.commands) lines.push_back(command.line);
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_TRUE(parser.errors.empty()) << c.name;
    // The line number and the command text are only meaningful during a load; afterwards both must
    // be cleared, and the failure tests ask for the same.
    EXPECT_EQ(parser.CurrentLine(), 0);
    EXPECT_TRUE(parser.CommandText().empty());
  }
}

// With the no-indent option a line that starts at the left margin begins a new command, while an
// indented line carries on the previous one, even across a blank line.
TEST(DescParser, IndentedContinuationLines) {
  RecordingParser parser;
  parser.SetOptions(DescParserW::CMDSEP_SEMICOLON | DescParserW::CMDSEP_NO_INDENT);
  EXPECT_TRUE(parser.Load("A 1\nB 2\n  continued\n\n\tmore\nC; D\n# note\nE"));
  EXPECT_EQ(parser.CommandTexts(),
            (std::vector<std::wstring>{L"(A, 1)", L"(B, 2, continued, more)", L"(C)", L"(D)", L"(E)"}));
  std::vector<int> lines;
  for (const auto& command : parser.commands) lines.push_back(command.line);
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 6, 6, 8}));
}

TEST(DescParser, Utf16ScriptsReadAlike) {
  std::wstring script = L"Define Name '\u0416\u0443\u043a';\nCmd (1, 2)";
  std::string le = platform::WideToUtf16LeBytes(script);
  std::string be = le;
  // Swapping the two bytes of each pair turns the little-endian text into big-endian; the marks
  // put in front below tell the parser which order it has.
  for (size_t i = 0; i + 1 < be.size(); i += 2) std::swap(be[i], be[i + 1]);
  std::vector<std::wstring> expected = {L"(Define, Name, '\u0416\u0443\u043a')", L"(Cmd, (1, 2))"};

  testutil::TempFolder folder;
  for (const std::string& bytes : {std::string("\xFF\xFE") + le, std::string("\xFE\xFF") + be}) {
    RecordingParser fromMemory;
    EXPECT_TRUE(fromMemory.Load(bytes));
    EXPECT_EQ(fromMemory.CommandTexts(), expected);
    // The second command sits after one line feed, so lines must be counted in decoded characters
    // in both byte orders.
    EXPECT_EQ(fromMemory.commands.back().line, 2);

    testutil::WriteFile(folder / "font.txt", bytes);
    RecordingParser fromFile;
    EXPECT_TRUE(fromFile.LoadDescriptor(folder / "font.txt"));
    EXPECT_EQ(fromFile.CommandTexts(), expected);
  }
}

// The file is written as "Font.Txt" and opened with a backslash and in lower case, so the load has
// to match names without regard to case or separator. The byte E9 must become the character
// U+00E9.
TEST(DescParser, EightBitFileThroughTheFileLayer) {
  testutil::TempFolder folder;
  testutil::WriteFile(folder / "Font.Txt", "A 1;\nB '\xE9';");
  RecordingParser parser;
  EXPECT_TRUE(parser.LoadDescriptor(folder.path + "\\font.txt"));
  EXPECT_EQ(parser.CommandTexts(), (std::vector<std::wstring>{L"(A, 1)", L"(B, '\u00e9')"}));

  // One byte only: not a mark, read as text.
  testutil::WriteFile(folder / "one.txt", "X");
  RecordingParser single;
  EXPECT_TRUE(single.LoadDescriptor(folder / "one.txt"));
  EXPECT_EQ(single.CommandTexts(), (std::vector<std::wstring>{L"(X)"}));
}

// Commands before the faulty one have already run and are not undone. In "A 1; B (1, (2); C 3" the
// one closing bracket ends the inner list, the outer one stays open, and C never runs.
TEST(DescParser, ScriptErrorsStopTheLoad) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::wstring> commands;  // run before the failure
    std::wstring error;
    int line;
  } cases[] = {
      {"list start after a token", "A 1;\nCmd a(b); C", {L"(A, 1)"}, L"Unexpected List Start", 2},
      {"list end outside a list", "Cmd a); C", {}, L"Unexpected List End", 1},
      {"single quotes left open", "A;\n\nB 'x; C", {L"(A)"}, L"Unterminated Single Quotes", 3},
      {"double quotes left open", "B \"x", {}, L"Unterminated Double Quotes", 1},
      {"list left open", "A 1; B (1, (2); C 3", {L"(A, 1)"}, L"Unterminated List", 1},
      {"list as command", "(a) b", {}, L"Missing Command", 1},
  };
  for (const Case& c : cases) {
    RecordingParser parser;
    EXPECT_FALSE(parser.Load(c.script)) << c.name;
    EXPECT_EQ(parser.CommandTexts(), c.commands) << c.name;
    // Stops the test here on a wrong count, because the next lines index the first error and its
    // line.
    ASSERT_EQ(parser.errors.size(), 1u) << c.name;
    EXPECT_EQ(parser.errors[0], c.error) << c.name;
    EXPECT_EQ(parser.errorLines[0], c.line) << c.name;
    EXPECT_EQ(parser.GetErrorText(), c.error) << c.name;
    EXPECT_EQ(parser.CurrentLine(), 0) << c.name;
    EXPECT_TRUE(parser.CommandText().empty()) << c.name;
  }
}

// A is stored, then B's list finds A but not Missing, so resolving reports the error, the handler
// returns false and C is never reached. B itself stays undefined.
TEST(DescParser, FailedCommandStopsTheLoadAndKeepsEarlierDefines) {
  RecordingParser parser;
  EXPECT_FALSE(parser.Load("Define A 1; Define B (A, Missing); Define C 3"));
  EXPECT_EQ(parser.errors, (std::vector<std::wstring>{L"Unable to Dereference \"Missing\""}));
  // Lookup ignores case: the name was written as "A" and is asked for as "a".
  EXPECT_NE(parser.Dereference(L"a"), nullptr);
  EXPECT_EQ(parser.Dereference(L"B"), nullptr);
  EXPECT_EQ(parser.Dereference(L"C"), nullptr);

  // The error text is emptied by the next load; the defines persist.
  EXPECT_TRUE(parser.Load("Cmd"));
  EXPECT_TRUE(parser.GetErrorText().empty());
  EXPECT_NE(parser.Dereference(L"A"), nullptr);

  // Here the handler fails without reporting anything. The load must still stop after the first
  // command, and the parser must not add an error of its own.
  RecordingParser stopping;
  stopping.failCommands = true;
  EXPECT_FALSE(stopping.Load("A; B; C"));
  EXPECT_EQ(stopping.CommandTexts(), (std::vector<std::wstring>{L"(A)"}));
  EXPECT_TRUE(stopping.errors.empty());
}

// A file that cannot be opened is told by the return value alone; Error is not called, so a caller
// that wants a message has to supply it.
TEST(DescParser, MissingFileFailsSilently) {
  testutil::TempFolder folder;
  RecordingParser parser;
  EXPECT_FALSE(parser.LoadDescriptor(folder / "none.txt"));
  EXPECT_TRUE(parser.errors.empty());
}

// Single quotes are stripped run by run, not just at the ends: 'it''s' has runs of 1, 2 and 1,
// which shrink to 0, 1 and 0 and leave it's. A missing closing quote therefore does no harm, and a
// double quote between single quotes stays.
TEST(DescParser, StripQuotesAndLiterals) {
  struct Case {
    std::wstring in, out;
  } cases[] = {
      {L"'it''s'", L"it's"}, {L"''''", L"'''"}, {L"'a\"b'", L"a\"b"}, {L"\"x\"", L"x"},
      {L"plain", L"plain"},  {L"''", L"'"},  // a run of k quotes gives k - 1, even here
      {L"'ab", L"ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(DescParserW::StripQuotes(c.in), c.out) << platform::WideToUtf8(c.in);

  // These cases turn on the first character: a digit, a sign or a quote makes a literal. So "9x"
  // is one although it is no number, while ".5" is not and will be looked up as a name.
  for (const wchar_t* literal : {L"0", L"9x", L"-1", L"+2", L"'q'", L"\"q\""})
    EXPECT_TRUE(DescParserW::IsLiteralToken(literal)) << platform::WideToUtf8(literal);
  for (const wchar_t* name : {L"", L".5", L"abc", L"_1"})
    EXPECT_FALSE(DescParserW::IsLiteralToken(name)) << platform::WideToUtf8(name);
}

// The backslash is dropped and the quote after it stays in the token without closing it, giving
// 'a'b'. When the token is later stripped, that single quote is a run of one and goes too, so the
// argument reads ab.
TEST(DescParser, BackslashBeforeAQuoteInsideQuotes) {
  RecordingParser parser;
  ASSERT_TRUE(parser.Load("Cmd 'a\\'b'"));
  ASSERT_EQ(parser.CommandTexts(), (std::vector<std::wstring>{L"(Cmd, 'a'b')"}));
  auto tokens = Tokens(parser, L"Cmd 'a\\'b'");
  std::wstring text;
  EXPECT_TRUE(parser.GetStringArgument(tokens->at(1), &text));
  EXPECT_EQ(text, L"ab");
}

TEST(DescParser, ResolvesArguments) {
  RecordingParser parser;
  ASSERT_TRUE(parser.Load("Define Foo 7; Define Pair (1, 2); Define Word 'w'"));

  // A line may begin with a list here; only a load insists on a command word in front.
  auto tokens = Tokens(parser, L"(1, (2, 3), FOO, foo, Pair, 'q''s', -4, +5, Word)");
  ListDataElement resolved;
  ASSERT_TRUE(parser.ResolveList(*static_cast<const ListDataElement*>(tokens->at(0)), &resolved));
  // Literals written in place lose their quotes, so 'q''s' becomes q's, while a value reached
  // through a name is copied as it was stored, so Word still shows 'w'.
  EXPECT_EQ(DescParserW::ElementToText(&resolved), L"(1, (2, 3), 7, 7, (1, 2), q's, -4, +5, 'w')");

  auto bad = Tokens(parser, L"(1, .5)");
  EXPECT_FALSE(parser.ResolveList(*static_cast<const ListDataElement*>(bad->at(0)), &resolved));
  EXPECT_EQ(parser.errors.back(), L"Unable to Dereference \".5\"");
}

// A quoted token is stripped, an undefined bare word stands for itself, and a defined name gives
// its value. A list, written out or reached by name, is refused.
TEST(DescParser, StringArgument) {
  RecordingParser parser;
  ASSERT_TRUE(parser.Load("Define Name 'Defined'; Define List (1)"));
  struct Case {
    std::wstring token;
    bool ok;
    std::wstring text;
  } cases[] = {
      {L"'abc'", true, L"abc"},  {L"bare", true, L"bare"}, {L"name", true, L"Defined"},
      {L"LIST", false, L""},     {L"(x)", false, L""},
  };
  for (const Case& c : cases) {
    auto tokens = Tokens(parser, c.token);
    // The old content shows that the output is emptied on failure too, not left as it was.
    std::wstring text = L"stale";
    EXPECT_EQ(parser.GetStringArgument(tokens->at(0), &text), c.ok) << platform::WideToUtf8(c.token);
    EXPECT_EQ(text, c.text) << platform::WideToUtf8(c.token);
  }
  EXPECT_TRUE(parser.errors.empty());
}

TEST(DescParser, ListAccessors) {
  RecordingParser parser;
  ASSERT_TRUE(parser.Load("Define Nums (1, 0x10, -3); Define One 1; Define Nested (1, (2))"));

  std::vector<std::wstring> strings;
  // Five arguments reused by index below: 0 is a written list, 1 a defined list, 2 a defined
  // single value, 3 a defined list holding another list, 4 a name with no define.
  auto tokens = Tokens(parser, L"('b c', 2, One) Nums One Nested Undefined");

  EXPECT_TRUE(parser.GetStringListArgument(tokens->at(0), &strings));
  EXPECT_EQ(strings, (std::vector<std::wstring>{L"b c", L"2", L"1"}));
  EXPECT_TRUE(parser.GetStringListArgument(tokens->at(1), &strings));
  EXPECT_EQ(strings, (std::vector<std::wstring>{L"1", L"0x10", L"-3"}));
  EXPECT_FALSE(parser.GetStringListArgument(tokens->at(2), &strings));  // a single value: silent
  EXPECT_TRUE(strings.empty());
  EXPECT_TRUE(parser.errors.empty());
  EXPECT_FALSE(parser.GetStringListArgument(tokens->at(3), &strings));  // nested list: silent
  EXPECT_TRUE(strings.empty());
  EXPECT_TRUE(parser.errors.empty());
  // An undefined name is the one failure here that does report an error, unlike the two silent
  // ones above and unlike GetListArgument at the end.
  EXPECT_FALSE(parser.GetStringListArgument(tokens->at(4), &strings));
  EXPECT_EQ(parser.errors, (std::vector<std::wstring>{L"Unable to Dereference \"Undefined\""}));

  std::vector<int> ints;
  EXPECT_TRUE(parser.GetIntListArgument(tokens->at(1), &ints));
  // Integers may be hexadecimal, 0x10 being 16, and may carry a sign.
  EXPECT_EQ(ints, (std::vector<int>{1, 16, -3}));
  EXPECT_FALSE(parser.GetIntListArgument(tokens->at(0), &ints));  // "b c" is no number

  std::vector<double> doubles;
  auto numbers = Tokens(parser, L"(1.5, -2, 0.25)");
  EXPECT_TRUE(parser.GetDoubleListArgument(numbers->at(0), &doubles));
  EXPECT_EQ(doubles, (std::vector<double>{1.5, -2, 0.25}));
  auto exponent = Tokens(parser, L"(1e3)");
  // Exponent notation is not accepted as a number, so 1e3 makes the whole list fail.
  EXPECT_FALSE(parser.GetDoubleListArgument(exponent->at(0), &doubles));

  ListDataElement list;
  EXPECT_TRUE(parser.GetListArgument(tokens->at(1), &list));
  EXPECT_EQ(DescParserW::ElementToText(&list), L"(1, 0x10, -3)");
  EXPECT_TRUE(parser.GetListArgument(tokens->at(0), &list));
  EXPECT_EQ(DescParserW::ElementToText(&list), L"(b c, 2, 1)");
  EXPECT_FALSE(parser.GetListArgument(tokens->at(2), &list));
  // Earlier calls have already left errors in the record, so only the change in their count tells
  // whether this call was silent.
  size_t errorsBefore = parser.errors.size();
  EXPECT_FALSE(parser.GetListArgument(tokens->at(4), &list));
  EXPECT_EQ(parser.errors.size(), errorsBefore);  // undefined: silent here
}

TEST(DescParser, ElementTextAndDeepCopies) {
  ListDataElement inner;
  inner.Append(new SingleDataElementW(L"2"));
  inner.Append(new SingleDataElementW(L"3"));
  ListDataElement outer;
  outer.Append(new SingleDataElementW(L"1"));
  // The inner list lives on the stack, so a duplicate goes into the outer one; the appended
  // elements are heap objects that the test itself never frees.
  outer.Append(inner.Duplicate());
  EXPECT_EQ(DescParserW::ElementToText(&outer), L"(1, (2, 3))");
  ListDataElement empty;
  EXPECT_EQ(DescParserW::ElementToText(&empty), L"()");

  ListDataElement copy(outer);
  // Changes a value two levels down in the copy. A copy that shared its nested elements would
  // change the outer list as well.
  static_cast<SingleDataElementW*>(static_cast<ListDataElement*>(copy.at(1))->at(0))->mString = L"9";
  EXPECT_EQ(DescParserW::ElementToText(&outer), L"(1, (2, 3))");
  copy = outer;
  EXPECT_EQ(DescParserW::ElementToText(&copy), L"(1, (2, 3))");
  // Assigning a list its own nested part.
  copy = *static_cast<ListDataElement*>(copy.at(1));
  // The source belonged to the list being overwritten, so it has to be copied before the old
  // elements are released.
  EXPECT_EQ(DescParserW::ElementToText(&copy), L"(2, 3)");
}

TEST(DescParser, DeepNestingIsRefused) {
  RecordingParser parser;
  // One bracket more than the limit, and none closed. Only the depth error is expected, so the
  // parser must give up before it could complain of an unterminated list.
  std::string script = "Cmd " + std::string(DescParserW::kMaxListDepth + 1, '(');
  EXPECT_FALSE(parser.Load(script));
  EXPECT_EQ(parser.errors, (std::vector<std::wstring>{L"List Nested Too Deeply"}));

  RecordingParser fine;
  std::string nested = "Cmd " + std::string(20, '(') + std::string(20, ')');
  EXPECT_TRUE(fine.Load(nested));
}
