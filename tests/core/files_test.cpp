/*
 * Checks the file layer from single reads up to choosing where a file is opened, together with the
 * path, folder and text helpers it rests on. File translates line ends in text mode, refuses bad
 * seeks and logs how an open went. Above it, resolve_special_path goes through candidate folders
 * and hands each to an opener until one succeeds; open_file_resolved also moves an existing file
 * aside or takes a numbered name. Most tests work in a TempFolder of their own, while those for
 * program and user folders rely on the root that coretest::Environment sets up.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/File.h"
#include "core/FileSystem.h"
#include "core/PathString.h"
#include "core/TextConvert.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel;
namespace fs = std::filesystem;

namespace {

// Asks for n bytes and cuts the string to the count returned, which is smaller than the bytes
// consumed when CR LF pairs became single line feeds.
std::string read_chunk(File& file, int64_t n) {
  std::string buffer(static_cast<size_t>(n), '\0');
  int64_t got = file.read(&buffer[0], n);
  buffer.resize(static_cast<size_t>(got));
  return buffer;
}

// A StringRange is a pair of pointers into another text with no terminator of its own, so it is
// copied by its bounds.
std::string range_text(StringRange r) { return std::string(r.begin, r.end); }

}  // namespace

// With a first read of 2, "a\r\nb" stops between CR and LF: the read returns only "a", and the
// next one starts with the joined line feed. After Ctrl-Z nothing more is given, so 'b' does not
// turn up in later reads either.
TEST(FileText, ReadTranslatesLineEndsAndStopsAtCtrlZ) {
  coretest::TempFolder folder;
  struct Case {
    std::string bytes;
    int64_t first_read;
    std::string first, second;
  } cases[] = {
      {"a\r\nb", 10, "a\nb", ""},
      {"a\rb", 10, "a\rb", ""},
      {std::string("a\x1a") + "b", 10, "a", ""},
      {"a\r\nb", 2, "a", "\nb"},        // the pair straddles two reads
      {"a\r", 10, "a\r", ""},           // a carriage return at the very end stays
      {"\r\n\r\n", 10, "\n\n", ""},
  };
  for (const Case& c : cases) {
    std::string path = folder / "text.txt";
    coretest::write_file(path, c.bytes);
    File file;
    ASSERT_TRUE(file.open(path.c_str(), open_mode::in));
    EXPECT_EQ(read_chunk(file, c.first_read), c.first) << c.bytes;
    EXPECT_EQ(read_chunk(file, 10), c.second) << c.bytes;
    EXPECT_EQ(read_chunk(file, 10), "") << c.bytes;
  }
}

TEST(FileText, BinaryModeKeepsEveryByte) {
  coretest::TempFolder folder;
  // The text is joined from two pieces because a hex escape takes every hex digit after it, and
  // 'b' would become part of the number.
  std::string bytes = std::string("a\r\n\x1a") + "b";
  coretest::write_file(folder / "bin", bytes);
  File file;
  ASSERT_TRUE(file.open((folder / "bin").c_str(), open_mode::in | open_mode::binary));
  EXPECT_EQ(read_chunk(file, 10), bytes);
}

TEST(FileSeek, RefusesPositionsOutsideTheFile) {
  coretest::TempFolder folder;
  coretest::write_file(folder / "ten", "0123456789");
  File file;
  ASSERT_TRUE(file.open((folder / "ten").c_str(), open_mode::in | open_mode::binary));
  EXPECT_EQ(file.size(), 10);
  struct Case {
    int64_t offset;
    int origin;
    int64_t result;
  } cases[] = {{-1, 0, -1}, {-11, 2, -1}, {3, 0, 3}, {2, 1, 5}, {-10, 2, 0}, {-1, 2, 9}, {0, 3, -1}};
  // The cases run in order on one file, so each starts where the last left off: 3, then 2 further
  // gives 5. A refused seek does not move, so after the unknown origin 3 the position is still 9
  // and the read gives "9".
  for (const Case& c : cases) EXPECT_EQ(file.seek(c.offset, c.origin), c.result) << c.offset << " " << c.origin;
  EXPECT_EQ(read_chunk(file, 5), "9");
}

// Plain out keeps the old contents and writes over their start, unlike std::ofstream, which
// empties the file. The modes app and trunc are refused when out is not given with them.
TEST(FileOpen, ModesTable) {
  coretest::TempFolder folder;
  std::string path = folder / "m.txt";
  struct Case {
    int mode;
    bool opens;
    std::string after_write;  // file contents after writing "XY" at the opening position
  } cases[] = {
      {open_mode::out, true, "XY3456"},
      {open_mode::out | open_mode::trunc, true, "XY"},
      {open_mode::out | open_mode::app, true, "123456XY"},
      {open_mode::out | open_mode::ate, true, "123456XY"},
      {open_mode::in | open_mode::out, true, "XY3456"},
      {open_mode::in | open_mode::out | open_mode::trunc, true, "XY"},
      {open_mode::app, false, "123456"},
      {open_mode::in | open_mode::app, false, "123456"},
      {open_mode::trunc, false, "123456"},
  };
  for (const Case& c : cases) {
    coretest::write_file(path, "123456");
    File file;
    EXPECT_EQ(file.open(path.c_str(), c.mode | open_mode::binary), c.opens) << c.mode;
    // When the open is refused nothing is written, and the comparison after this block then shows
    // that the attempt itself left "123456" untouched.
    if (file.is_open()) {
      EXPECT_EQ(file.write("XY", 2), 2);
      EXPECT_TRUE(file.close());
      EXPECT_EQ(file.mode(), 0);
    }
    EXPECT_EQ(coretest::read_file(path), c.after_write) << c.mode;
  }
}

TEST(FileOpen, FailuresAreLoggedWithTheSystemsMessage) {
  coretest::LogTail tail;
  coretest::TempFolder folder;
  File file;
  std::string missing = folder / "missing.dat";
  EXPECT_FALSE(file.open(missing.c_str(), open_mode::in));
  // The cast relies on a failed open storing a SystemErrorInfo; error_info() itself returns only
  // the base type.
  EXPECT_EQ(static_cast<const SystemErrorInfo*>(file.error_info())->code(), static_cast<unsigned>(ENOENT));
  std::string no_folder = folder / "no/such/folder.dat";
  EXPECT_FALSE(file.open(no_folder.c_str(), open_mode::out));
  std::string made = folder / "made.dat";
  ASSERT_TRUE(file.open(made.c_str(), open_mode::out));
  EXPECT_FALSE(file.open(made.c_str(), open_mode::out)) << "an open file is not opened again";
  std::string message = std::strerror(ENOENT);
  // A missing input file is a warning, a failed output file an error, and a success has no level.
  // The comparison is exact, so it also shows that opening an already open file logs nothing.
  EXPECT_EQ(tail.text(), "[zorel.io] warning: '" + missing + "' open failed: " + message + "\n" +
                             "[zorel.io] error: '" + no_folder + "' open failed: " + message + "\n" +
                             "[zorel.io] '" + made + "' file opened.\n");
}

TEST(FileOpen, BackslashesAndLetterCaseAreAccepted) {
  coretest::TempFolder folder;
  fs::create_directories(folder.path / "Data");
  coretest::write_file(folder / "Data/Items.XML", "<x/>");
  File file;
  // The folder on disk is "Data" and the file "Items.XML", so on a case-sensitive file system the
  // name as asked for does not exist and open has to find the matching entries.
  std::string asked = folder.path.string() + "\\data\\items.xml";
  ASSERT_TRUE(file.open(asked.c_str(), open_mode::in));
  EXPECT_EQ(read_chunk(file, 10), "<x/>");
}

TEST(FileAttach, AnAttachedHandleIsNotOwned) {
  coretest::TempFolder folder;
  coretest::write_file(folder / "a", "abc");
  File owner;
  ASSERT_TRUE(owner.open((folder / "a").c_str(), open_mode::in));
  File borrower;
  EXPECT_FALSE(borrower.attach(-1, open_mode::in));
  // Both objects now use one system handle. Closing the borrower must only let go of it: if it
  // closed the handle, the owner's read below would fail.
  ASSERT_TRUE(borrower.attach(owner.handle(), open_mode::in | open_mode::binary));
  EXPECT_FALSE(borrower.attach(owner.handle(), open_mode::in)) << "only while closed";
  EXPECT_TRUE(borrower.close());
  EXPECT_EQ(read_chunk(owner, 10), "abc") << "the owner's handle still works";
}

TEST(FileHelpers, CopyMoveDelete) {
  coretest::TempFolder folder;
  std::string source = folder / "src.txt";
  coretest::write_file(source, "data");
  // Neither "deep" nor "er" exists yet, so the copy has to make the target's folders first; the
  // move below does the same for "other".
  std::string target = folder / "deep/er/copy.txt";
  EXPECT_TRUE(copy_file(source.c_str(), target.c_str(), false));
  EXPECT_EQ(coretest::read_file(target), "data");
  coretest::write_file(source, "new");
  // The last argument says whether an existing target may be replaced. With false, the old "data"
  // must survive the refusal.
  EXPECT_FALSE(copy_file(source.c_str(), target.c_str(), false)) << "the target exists";
  EXPECT_EQ(coretest::read_file(target), "data");
  EXPECT_TRUE(copy_file(source.c_str(), target.c_str(), true));
  EXPECT_EQ(coretest::read_file(target), "new");

  std::string moved = folder / "other/moved.txt";
  EXPECT_TRUE(move_file(source.c_str(), moved.c_str()));
  EXPECT_FALSE(file_exists(source.c_str()));
  EXPECT_TRUE(file_exists(moved.c_str()));
  EXPECT_FALSE(move_file(target.c_str(), moved.c_str())) << "a move never replaces";
  EXPECT_TRUE(delete_file(moved.c_str()));
  // The file is already gone, and deleting a missing file counts as a failure.
  EXPECT_FALSE(delete_file(moved.c_str()));
  EXPECT_TRUE(file_exists(folder.path.c_str())) << "folders exist too";
}

// The path is cut at its last separator of either kind, and the extension is looked for only after
// it, so the dot in "a\\b.c\\file" stays in the folder. The separator belongs to no part, but the
// dot goes with the extension: ".hidden" is all extension with an empty name.
TEST(PathSplit, TableOfPaths) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
  } cases[] = {
      {"a\\b.c\\file", "a\\b.c", "file", ""},
      {"file.tar.gz", "", "file.tar", ".gz"},
      {"/x/y.txt", "/x", "y", ".txt"},
      {"dir/", "dir", "", ""},
      {".hidden", "", "", ".hidden"},
      {"", "", "", ""},
      {"mixed/sep\\name.log", "mixed/sep", "name", ".log"},
  };
  for (const Case& c : cases) {
    StringRange folder, name, extension;
    split_path(StringRange(c.path), &folder, &name, &extension);
    EXPECT_EQ(range_text(folder), c.folder) << c.path;
    EXPECT_EQ(range_text(name), c.name) << c.path;
    EXPECT_EQ(range_text(extension), c.extension) << c.path;
  }
  EXPECT_EQ(StringRange(static_cast<const char*>(nullptr)).size(), 0);
}

TEST(PathString, AppendsStayInsideTheText) {
  PathString p;
  EXPECT_TRUE(p.empty());
  p.assign("abc").append("/def", 4);
  EXPECT_EQ(std::string(p.c_str()), "abc/def");
  EXPECT_EQ(p.find_last_of("/"), 3);
  // The second argument is an end that is not itself searched: the slash is at index 3, and only 0
  // to 2 are looked at.
  EXPECT_EQ(p.find_last_of("/", 3), -1);
  EXPECT_EQ(p.find_last_of("xyz"), -1);
  // A count that runs past the end is cut to what is there, so 100 removes just "/def".
  p.erase(3, 100);
  EXPECT_EQ(std::string(p.c_str()), "abc");
  p.erase(1, 1);
  EXPECT_EQ(std::string(p.c_str()), "ac");

  // The capacity counts characters without the terminator: two below it, "yy" fits exactly, and
  // the next single character is refused and sets the overflow flag.
  std::string long_text(PathString::capacity - 2, 'x');
  PathString full(long_text.c_str(), static_cast<int>(long_text.size()));
  full.append("yy");
  EXPECT_EQ(full.size(), PathString::capacity);
  EXPECT_FALSE(full.overflowed());
  full.append("z");
  EXPECT_EQ(full.size(), PathString::capacity) << "nothing written beyond the text";
  EXPECT_TRUE(full.overflowed());
  EXPECT_EQ(std::strlen(full.c_str()), static_cast<size_t>(PathString::capacity));

  std::string too_long(PathString::capacity + 1, 'q');
  PathString refused(too_long.c_str(), static_cast<int>(too_long.size()));
  // The constructor refuses an overlong text as a whole instead of keeping its beginning, so a
  // shortened path cannot pass for a real one.
  EXPECT_TRUE(refused.empty());
  EXPECT_TRUE(refused.overflowed());
}

TEST(Folders, CreateFileFoldersMakesOnlyTheNamedFolders) {
  coretest::TempFolder folder;
  // The last part is taken as the file's name and is not created; both kinds of separator divide
  // the rest.
  EXPECT_TRUE(create_file_folders((folder.path.string() + "/x\\y\\z.txt").c_str()));
  EXPECT_TRUE(fs::is_directory(folder.path / "x"));
  EXPECT_TRUE(fs::is_directory(folder.path / "x/y"));
  EXPECT_FALSE(fs::exists(folder.path / "x/y/z.txt"));

  EXPECT_TRUE(create_file_folders(folder / "a/./b/../c/f.txt"));
  // The folder "b" is made although the ".." after it leaves it again: the parts are followed one
  // by one, not simplified first.
  EXPECT_TRUE(fs::is_directory(folder.path / "a/b"));
  EXPECT_TRUE(fs::is_directory(folder.path / "a/c"));
  // A bare name has no folder to make, which counts as success.
  EXPECT_TRUE(create_file_folders("bare-name.txt"));

  coretest::write_file(folder / "plain", "x");
  EXPECT_FALSE(create_file_folders(folder / "plain/sub/f.txt")) << "a file stands where a folder should";
}

TEST(Folders, DeleteTreeRemovesEverythingButFollowsNoLink) {
  coretest::TempFolder folder;
  fs::create_directories(folder.path / "tree/a/b");
  coretest::write_file(folder / "tree/a/b/f1", "1");
  coretest::write_file(folder / "tree/f2", "2");
  fs::create_directories(folder.path / "outside");
  coretest::write_file(folder / "outside/keep", "k");
  // The link inside the tree leads to a folder outside it. The deletion must remove the link
  // itself; going through it would delete "keep".
  fs::create_directory_symlink(folder.path / "outside", folder.path / "tree/link");
  EXPECT_TRUE(delete_tree((folder.path.string() + "/tree/").c_str()));
  EXPECT_FALSE(fs::exists(folder.path / "tree"));
  EXPECT_EQ(coretest::read_file(folder / "outside/keep"), "k");
  // An empty path is refused, and so is a tree that does not exist.
  EXPECT_FALSE(delete_tree(""));
  EXPECT_FALSE(delete_tree((folder / "missing").c_str()));
}

TEST(Folders, ProgramAndUserFolders) {
  PathString program;
  ASSERT_GT(module_file_name(program), 0);
  // This and the base name below hold only while the test program is called test_core; 9 is the
  // length of that name.
  EXPECT_NE(std::string(program.c_str()).find("test_core"), std::string::npos);
  PathString base;
  EXPECT_EQ(module_base_name(base), 9);
  EXPECT_EQ(std::string(base.c_str()), "test_core");
  PathString app;
  EXPECT_EQ(std::string(app_data_folder(app).c_str()), (coretest::Environment::root() / "data").string());
  PathString temp;
  EXPECT_GT(temp_folder(temp), 0);
  // The temporary folder ends with a slash, while the application-data folder above does not, so
  // code that joins names to them must treat the two differently.
  EXPECT_EQ(std::string(temp.c_str()), (coretest::Environment::root() / "tmp").string() + "/");
  PathString none;
  EXPECT_TRUE(special_folder(none, 5).empty());
  // A path that does not exist gives an empty result; one that exists and needs no shortening
  // comes back as it was.
  EXPECT_FALSE(short_path_narrow(L"/no/such/place").size());
  EXPECT_EQ(std::string(short_path_narrow(L"/tmp").c_str()), "/tmp");
}

// ---- opening by name ----

TEST(OpenResolved, AnExistingFileIsMovedAsideBeforeWriting) {
  coretest::TempFolder folder;
  coretest::write_file(folder / "game.log", "last run");
  coretest::write_file(folder / "game.prev.log", "older run");
  File file;
  // The old "game.log" becomes "game.prev.log" and replaces the one from the older run, so a
  // single earlier file is kept.
  ASSERT_TRUE(open_file_resolved(file, (folder / "game.log").c_str(), open_mode::out | open_mode::trunc));
  EXPECT_EQ(file.path(), folder / "game.log");
  EXPECT_EQ(coretest::read_file(folder / "game.prev.log"), "last run");
  EXPECT_EQ(coretest::read_file(folder / "game.log"), "");
  EXPECT_FALSE(open_file_resolved(file, (folder / "game.log").c_str(), open_mode::out)) << "already open";
}

TEST(OpenResolved, NumberedNamesWhenTheNameCannotBeOpened) {
  coretest::TempFolder folder;
  // Folders stand in the way: game.log cannot be opened, nor moved onto game.prev.log.
  fs::create_directories(folder.path / "game.log");
  // The folder is given contents because a rename may replace an empty folder; with "x" inside,
  // "game.log" cannot be moved onto it.
  fs::create_directories(folder.path / "game.prev.log/x");
  // The first number is taken as well, so the search has to go on to 000001.
  fs::create_directories(folder.path / "game_000000.log");
  coretest::LogTail tail;
  File file;
  ASSERT_TRUE(open_file_resolved(file, (folder / "game.log").c_str(), open_mode::out | open_mode::trunc));
  EXPECT_EQ(file.path(), folder / "game_000001.log");
  EXPECT_NE(tail.text().find("[] can't create unique file, trying again\n"), std::string::npos);
}

TEST(OpenResolved, InputStopsAtThePathsOwnFolder) {
  coretest::TempFolder folder;
  std::vector<std::string> tried;
  // Takes the place of the function that opens a file in a candidate folder. Returning false means
  // "not opened here", so the search runs through all its places and each is recorded.
  auto recorder = [&](File&, PathString& candidate, StringRange, StringRange, int) {
    tried.push_back(candidate.c_str());
    return false;
  };
  File file;
  EXPECT_FALSE(resolve_special_path(file, StringRange("some/where/x.ini"), open_mode::in, recorder));
  EXPECT_EQ(tried, std::vector<std::string>{"some/where"});

  tried.clear();
  EXPECT_FALSE(resolve_special_path(file, StringRange("bare.ini"), open_mode::in, recorder));
  // An ASSERT is used because the element is read below, which would be out of bounds on an empty
  // list.
  ASSERT_EQ(tried.size(), 1u) << "a bare name is looked up beside the program only";
  PathString program;
  module_file_name(program);
  std::string program_path = program.c_str();
  // The program's folder is handed over with its closing slash, unlike "some/where" above; the + 1
  // keeps it.
  EXPECT_EQ(tried[0], program_path.substr(0, program_path.rfind('/') + 1));
}

TEST(OpenResolved, OutputTriesEveryPlaceInOrder) {
  std::vector<std::string> tried;
  auto recorder = [&](File&, PathString& candidate, StringRange, StringRange, int) {
    tried.push_back(candidate.c_str());
    return false;
  };
  // The application-data folder named after the file is used whether or not it was there.
  fs::create_directories(coretest::Environment::root() / "data/crash");
  File file;
  // Two places are tried: the path's own folder "out", then the application-data folder named
  // after the file without its extension, so "crash.dmp" leads to "data/crash". When both refuse,
  // the call fails.
  EXPECT_FALSE(resolve_special_path(file, StringRange("out/crash.dmp"), open_mode::out | open_mode::trunc, recorder));
  PathString program;
  module_file_name(program);
  std::string program_path = program.c_str();
  // Only the user's folders: never beside the program, in the shared temporary folder or
  // the working folder.
  std::vector<std::string> expected = {
      "out",
      (coretest::Environment::root() / "data/crash").string(),
  };
  EXPECT_EQ(tried, expected);
}

TEST(OpenResolved, ALinkAtTheNameIsNeverWrittenThrough) {
  coretest::TempFolder folder;
  coretest::write_file(folder / "victim.txt", "precious");
  fs::create_symlink(folder.path / "victim.txt", folder.path / "game.log");
  File file;
  // Moving the old file aside renames the link and not the file it leads to, so "game.log" is then
  // free for a new ordinary file.
  ASSERT_TRUE(open_file_resolved(file, (folder / "game.log").c_str(), open_mode::out | open_mode::trunc));
  EXPECT_EQ(file.path(), folder / "game.log");
  const char text[] = "run";
  EXPECT_EQ(file.write(text, 3), 3);
  // Closed before the files are read back, so that the three bytes are sure to be on disk.
  file.close();
  EXPECT_EQ(coretest::read_file(folder / "victim.txt"), "precious");
  EXPECT_FALSE(fs::is_symlink(folder.path / "game.log"));
  EXPECT_EQ(coretest::read_file(folder / "game.log"), "run");

  // When the link cannot be moved aside, the name is passed over for a numbered one.
  coretest::TempFolder second;
  coretest::write_file(second / "victim.txt", "precious");
  fs::create_symlink(second.path / "victim.txt", second.path / "game.log");
  // A folder with contents at the name for the older log blocks the move, so the link stays at
  // "game.log". Opening that name would write into the victim file, hence 000000.
  fs::create_directories(second.path / "game.prev.log/x");
  coretest::LogTail tail;
  File other;
  ASSERT_TRUE(open_file_resolved(other, (second / "game.log").c_str(), open_mode::out | open_mode::trunc));
  EXPECT_EQ(other.path(), second / "game_000000.log");
  EXPECT_EQ(coretest::read_file(second / "victim.txt"), "precious");

  // A link at a numbered name is passed over too.
  coretest::TempFolder third;
  coretest::write_file(third / "victim.txt", "precious");
  fs::create_directories(third.path / "game.log");
  fs::create_directories(third.path / "game.prev.log/x");
  fs::create_symlink(third.path / "victim.txt", third.path / "game_000000.log");
  File last;
  // Here "game.log" is a folder that cannot be moved and 000000 is a link, so the first usable
  // name is 000001.
  ASSERT_TRUE(open_file_resolved(last, (third / "game.log").c_str(), open_mode::out | open_mode::trunc));
  EXPECT_EQ(last.path(), third / "game_000001.log");
  EXPECT_EQ(coretest::read_file(third / "victim.txt"), "precious");
}

TEST(OpenResolved, LandsInTheApplicationDataFolderWhenTheFolderBeforeFails) {
  auto refuse_program_folder = [](File& file, PathString& candidate, StringRange name, StringRange ext, int mode) {
    std::string folder = candidate.c_str();
    // A find result other than 0 means that the candidate does not begin with the test root. Such
    // folders are refused, which keeps the test from leaving files beside the program; the others
    // go to the real opener.
    if (folder.find(coretest::Environment::root().string()) != 0) return false;
    return open_in_folder(file, candidate, name, ext, mode);
  };
  File file;
  ASSERT_TRUE(resolve_special_path(file, StringRange("report.txt"), open_mode::out | open_mode::trunc, refuse_program_folder));
  // The folder "report" comes from the file's name without its extension, and the file is then
  // created inside it.
  EXPECT_EQ(file.path(), (coretest::Environment::root() / "data/report/report.txt").string());
}

// ---- text conversion ----

TEST(TextConvert, NarrowAndWideThroughTheCodePage) {
  // These bytes are Windows-1251, where U+041F is 0xCF. No code page is passed, so the default one
  // must be this for both directions to agree.
  EXPECT_EQ(narrow(L"\x041f\x0440\x0438\x0432\x0435\x0442"), "\xcf\xf0\xe8\xe2\xe5\xf2");
  EXPECT_EQ(to_wstring("\xcf\xf0\xe8\xe2\xe5\xf2"), L"\x041f\x0440\x0438\x0432\x0435\x0442");
  // A character that the code page lacks becomes a question mark; the conversion does not fail.
  EXPECT_EQ(narrow(L"a\x4e2d"), "a?");
  std::string target = "unchanged";
  // A code page that is not supported gives -1, and the target is left as it was, so a caller can
  // keep its old text.
  EXPECT_EQ(to_narrow(L"x", 1, target, 437), -1);
  EXPECT_EQ(target, "unchanged");
  // The result counts bytes, not characters: U+00E9 is one wide character but two bytes in UTF-8.
  EXPECT_EQ(to_narrow(L"\x00e9", target, code_page_utf8), 2);
  EXPECT_EQ(target, "\xc3\xa9");
  std::wstring wide;
  EXPECT_EQ(to_wide("ab", 2, wide), 2);
  EXPECT_EQ(wide, L"ab");
}

TEST(TextConvert, SkipWhitespace) {
  std::istringstream in(" \t\n x y");
  skip_whitespace(in);
  // The first character that is not a blank must stay in the stream for the next read.
  EXPECT_EQ(in.get(), 'x');
  std::istringstream blank("   ");
  skip_whitespace(blank);
  // A stream of blanks alone is read to its end, and the skipping stops there.
  EXPECT_EQ(blank.get(), EOF);
}
