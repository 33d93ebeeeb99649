// Tables of named cells from skin XML: sizes, spans, alignment, padding, position, and the
// repair of ragged tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lumora/gui/BasicSpot.h"
#include "core/lumora/gui/layout/GridLayout.h"
#include "core/support/CoreTestEnv.h"

namespace {

using zorel::lumora::BasicSpot;
using zorel::lumora::GridLayout;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

// Each test writes its own file: documents are cached by path for the run.
struct Table {
  // Declared before path, which is built from it. The folder has to stay alive for as long as a
  // grid may read the file.
  coretest::TempFolder folder;
  std::string path;
  // The body starts inside the table's opening tag, so it can add attributes there and has to
  // close that tag itself.
  explicit Table(const std::string& body) : path(folder / "skin.xml") {
    coretest::write_file(path, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root><table" + body + "</table></root>\n");
  }
};

// A piece of content with a fixed size, which the grid only has to position.
struct Spot : BasicSpot {
  Spot(int w, int h) { set_dimensions(Dimensions2I(w, h)); }
};

// The right and bottom edges are left plus width and top plus height, so neighbouring cells share
// the same number.
void expect_rect(const GridLayout& grid, const std::string& name, int l, int t, int r, int b) {
  const GridLayout::Edges e = grid.cell_rect(name);
  EXPECT_EQ(e.left, l) << name;
  EXPECT_EQ(e.top, t) << name;
  EXPECT_EQ(e.right, r) << name;
  EXPECT_EQ(e.bottom, b) << name;
}

TEST(GridLayout, RowAndCellAlignmentWithPadding) {
  Table t(R"(>
    <row align="bottom"><cell cn="a"/><cell cn="b" align="right" padding="2"/></row>
    <row><cell cn="c"/><cell cn="d"/></row>)");
  GridLayout grid(t.path, "root/table");
  Spot a(50, 40), b(10, 10), d(30, 5);
  grid.set_spot(&a, "a");
  grid.set_spot(&b, "b");
  grid.set_spot(&d, "d");
  grid.layout();
  // Columns 50 and max(10 + 4, 30) = 30 wide; rows 40 and 5 high.
  EXPECT_EQ(b.position(), Point2I(68, 28));  // right 80 - 2 - 10, bottom 40 - 2 - 10
  EXPECT_EQ(a.position(), Point2I(0, 0));   // row's bottom alignment: 40 - 40
  EXPECT_EQ(d.position(), Point2I(50, 40));
  expect_rect(grid, "c", 0, 40, 50, 45);
  // The extent is one more than the last right and bottom edges: 80 + 1 and 45 + 1.
  EXPECT_EQ(grid.extent(), Point2I(81, 46));
}

// With padding 4 on all sides the cell is 4 + 10 + 4 = 18 wide. Had the single side won, the
// content would start at x = 10.
TEST(GridLayout, PaddingOverridesTheSingleSides) {
  Table t(R"(><row><cell cn="a" padding="4" padding_left="10"/></row>)");
  GridLayout grid(t.path, "root/table");
  Spot a(10, 10);
  grid.set_spot(&a, "a");
  grid.layout();
  EXPECT_EQ(a.position(), Point2I(4, 4));
  expect_rect(grid, "a", 0, 0, 18, 18);
}

// Equal names in neighbouring cells make one block, here 30 + 20 = 50 wide. Its alignment comes
// from the first of the two cells, as the second gives none.
TEST(GridLayout, TwoCellsOfOneNameSpanTwoColumns) {
  Table t(R"(>
    <row><cell cn="title" align="center"/><cell cn="title"/></row>
    <row><cell cn="x"/><cell cn="y"/></row>)");
  GridLayout grid(t.path, "root/table");
  Spot title(40, 8), x(30, 10), y(20, 10);
  grid.set_spot(&title, "title");
  grid.set_spot(&x, "x");
  grid.set_spot(&y, "y");
  grid.layout();
  expect_rect(grid, "title", 0, 0, 50, 8);
  EXPECT_EQ(title.position(), Point2I(5, 0));  // 50 / 2 - 40 / 2
  EXPECT_EQ(y.position(), Point2I(30, 8));
}

TEST(GridLayout, WideBlockContentWidensItsColumnsUnevenly) {
  Table t(R"(>
    <row><cell cn="title"/><cell cn="title"/></row>
    <row><cell cn="x"/><cell cn="y"/></row>)");
  GridLayout grid(t.path, "root/table");
  // The title needs 60 and the columns below offer 30 + 20 = 50. Column x ends up 35 wide and
  // column y 25, because the second edge moves along with the first.
  Spot title(60, 8), x(30, 10), y(20, 10);
  grid.set_spot(&title, "title");
  grid.set_spot(&x, "x");
  grid.set_spot(&y, "y");
  grid.layout();
  // 10 short over 2 columns: the first right edge moves by 5, the second by 10.
  expect_rect(grid, "x", 0, 8, 35, 18);
  expect_rect(grid, "y", 35, 8, 60, 18);
  expect_rect(grid, "title", 0, 0, 60, 8);
}

TEST(GridLayout, TallBlockContentDeepensItsRows) {
  Table t(R"(>
    <row><cell cn="side"/><cell cn="p"/></row>
    <row><cell cn="side"/><cell cn="q"/></row>)");
  GridLayout grid(t.path, "root/table");
  // The rows offer 10 + 10 = 20 for a height of 25. Half of the missing 5 is rounded up to 3 per
  // row, so the block ends at 26, one more than it needs.
  Spot side(5, 25), p(5, 10), q(5, 10);
  grid.set_spot(&side, "side");
  grid.set_spot(&p, "p");
  grid.set_spot(&q, "q");
  grid.layout();
  // 5 short over 2 rows: s = 3, so the rows' bottoms move by 3 and 6.
  expect_rect(grid, "p", 5, 0, 10, 13);
  expect_rect(grid, "q", 5, 13, 10, 26);
  expect_rect(grid, "side", 0, 0, 5, 26);
}

TEST(GridLayout, PositionMovesTheTable) {
  Table t(R"( position="20, 30"><row><cell cn="a"/></row>)");
  GridLayout grid(t.path, "root/table");
  EXPECT_EQ(grid.position(), Point2I(20, 30));
  Spot a(10, 10);
  grid.set_spot(&a, "a");
  grid.layout();
  EXPECT_EQ(a.position(), Point2I(20, 30));
  // The extent includes the table's own position: 20 + 10 + 1 and 30 + 10 + 1.
  EXPECT_EQ(grid.extent(), Point2I(31, 41));
}

// With one, three or no numbers the whole attribute is ignored, so not even the valid part of it
// moves the table.
TEST(GridLayout, PositionNeedsExactlyTwoNumbers) {
  for (const char* value : {"20", "20 30 40", ""}) {
    Table t(std::string(" position=\"") + value + "\"><row><cell cn=\"a\"/></row>");
    GridLayout grid(t.path, "root/table");
    EXPECT_EQ(grid.position(), Point2I(0, 0)) << value;
  }
}

TEST(GridLayout, ContentSetAfterLayoutIsPlacedOnDestruction) {
  Table t(R"(><row><cell cn="a" padding="3"/></row>)");
  // Declared outside the block because the grid's destructor still writes to it.
  Spot a(10, 10);
  {
    GridLayout grid(t.path, "root/table");
    grid.layout();
    // Content set after a layout leaves the grid with work to do, and the destructor does it by
    // laying out once more.
    grid.set_spot(&a, "a");
  }
  EXPECT_EQ(a.position(), Point2I(3, 3));
}

TEST(GridLayout, MissingNodeOrNameDoesNothing) {
  Table t(R"(><row><cell cn="a"/></row>)");
  GridLayout grid(t.path, "root/nothing");
  Spot a(10, 10);
  // A position no layout here would produce, so a spot left alone can be told from one placed at
  // (0, 0).
  a.set_position(Point2I(7, 7));
  grid.set_spot(&a, "a");
  grid.layout();
  EXPECT_EQ(a.position(), Point2I(7, 7));
  expect_rect(grid, "a", 0, 0, 0, 0);
  GridLayout other(t.path, "root/table");
  other.set_spot(&a, "unknown");
  other.layout();
  EXPECT_EQ(a.position(), Point2I(7, 7));
  // A missing file gives an empty grid instead of an exception.
  GridLayout no_file(t.folder / "absent.xml", "root/table");
  no_file.layout();
  EXPECT_EQ(no_file.row_count(), 0);
}

TEST(GridLayout, RaggedRowsArePaddedToTheWidest) {
  // A row one cell short of the first and a row one cell longer.
  Table t(R"(>
    <row><cell cn="a"/><cell cn="b"/></row>
    <row><cell cn="c"/></row>
    <row><cell cn="d"/><cell cn="e"/><cell cn="f"/></row>)");
  // Opened before the grid is built, since the rows are padded and the warning is logged during
  // construction.
  coretest::LogTail log;
  GridLayout grid(t.path, "root/table");
  EXPECT_EQ(grid.column_count(), 3);
  EXPECT_EQ(grid.row_count(), 3);
  EXPECT_NE(log.text().find("padded with empty cells"), std::string::npos);
  Spot b(10, 10), f(7, 4), c(12, 3);
  grid.set_spot(&b, "b");
  grid.set_spot(&f, "f");
  grid.set_spot(&c, "c");
  grid.layout();
  // The columns are 12, 10 and 7 wide, set by c, b and f, so b starts at 12 and f at 12 + 10 = 22.
  // The rows above f are 10 and 3 high, which puts it at 13.
  EXPECT_EQ(b.position(), Point2I(12, 0));
  EXPECT_EQ(f.position(), Point2I(22, 13));
}

}  // namespace
