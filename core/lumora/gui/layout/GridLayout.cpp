/*
 * Turns an XML table into rows of cells, joins neighbouring cells of one name into blocks, and
 * computes the pixel edges by which contents are positioned. The constructor reads the table and
 * finds the blocks; set_control and set_spot then hang a content on a block's first cell and mark
 * the layout stale. A layout runs in a fixed order: edges from each cell's own needs, growth for
 * blocks whose content does not fit, then placing. The destructor runs a layout that is still due,
 * so contents must exist until then.
 */
#include "core/lumora/gui/layout/GridLayout.h"

#include <cwctype>
#include <map>

#include "core/Log.h"
#include "core/TextConvert.h"
#include "core/lumora/gui/BasicSpot.h"
#include "core/lumora/gui/Control.h"
#include "core/lumora/xml/Document.h"
#include "core/lumora/xml/Node.h"
#include "engine/gfx/Graphics.h"

namespace zorel {
namespace lumora {
namespace {

// Skin documents are read once per path and kept for the rest of the run.
std::shared_ptr<xml::Document> cached_document(const std::string& path) {
  static std::map<std::string, std::shared_ptr<xml::Document>> documents;
  auto found = documents.find(path);
  if (found != documents.end()) return found->second;
  auto document = std::make_shared<xml::Document>(path);
  documents[path] = document;
  return document;
}

// The whole numbers of a text such as "20, 30" or "20 30".
std::vector<int> numbers_in(const std::wstring& text) {
  std::vector<int> numbers;
  size_t i = 0;
  while (i < text.size()) {
    // A sign counts only directly before a digit: a lone dash is skipped, while "20-30" reads as
    // 20 and -30.
    const bool sign = (text[i] == L'-' || text[i] == L'+') && i + 1 < text.size() && std::iswdigit(text[i + 1]);
    if (!sign && !std::iswdigit(text[i])) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && std::iswdigit(text[end])) ++end;
    try {
      numbers.push_back(std::stoi(text.substr(i, end - i)));
    } catch (const std::exception&) {
      numbers.push_back(0);  // out of range: a number all the same
    }
    i = end;
  }
  return numbers;
}

// Alignment is 0 for left or top, 1 for the centre, 2 for right or bottom.
struct Look {
  int align_h = 0, align_v = 0;
  int pad_left = 0, pad_right = 0, pad_top = 0, pad_bottom = 0;
};

// Overwrites only what the node states, so a row's look can be applied first and the cell's on
// top. One align word sets one axis, except "center": a row with "right" and a cell with "bottom"
// give bottom right. An unknown word changes nothing.
void apply_look(const xml::Node& node, Look& look) {
  if (const xml::Attribute* a = node.attribute("align")) {
    const std::wstring& v = a->value();
    if (v == L"left") look.align_h = 0;
    else if (v == L"top") look.align_v = 0;
    else if (v == L"right") look.align_h = 2;
    else if (v == L"bottom") look.align_v = 2;
    else if (v == L"hcenter") look.align_h = 1;
    else if (v == L"vcenter") look.align_v = 1;
    else if (v == L"center") look.align_h = look.align_v = 1;
  }
  if (const xml::Attribute* a = node.attribute("padding_left")) look.pad_left = a->as_int();
  if (const xml::Attribute* a = node.attribute("padding_right")) look.pad_right = a->as_int();
  if (const xml::Attribute* a = node.attribute("padding_top")) look.pad_top = a->as_int();
  if (const xml::Attribute* a = node.attribute("padding_bottom")) look.pad_bottom = a->as_int();
  // Read last, so it wins over the single sides of the same node: padding_left 4 with padding 10
  // gives 10. Under a row with padding 10, a cell with only padding_left 4 gets 4 on the left and
  // 10 elsewhere.
  if (const xml::Attribute* a = node.attribute("padding")) {
    look.pad_left = look.pad_right = look.pad_top = look.pad_bottom = a->as_int();
  }
}

}  // namespace

struct GridLayout::Impl {
  // At most one of control and spot is set, since each setter clears the other. Only the origin
  // cell of a block receives a content.
  struct Cell {
    std::string name;
    Look look;
    Control* control = nullptr;
    BasicSpot* spot = nullptr;
    int origin_row = 0, origin_col = 0;  // the first cell of the block it belongs to
    int colspan = 1, rowspan = 1;
  };

  // rows[r][c]; every row holds the same number of cells.
  std::vector<std::vector<Cell>> rows;
  std::map<std::string, std::pair<int, int>> blocks;  // name -> origin (row, column)
  // One shared edge per boundary: a column's right edge is the next column's left edge.
  std::vector<int> right_edges;
  std::vector<int> bottom_edges;
  // The furthest right and bottom reached by cells with content, in the same coordinates as
  // position; it is not a size measured from position.
  math::Point2I extent{0, 0};
  math::Point2I position{0, 0};
  // Cleared by the setters and set by lay_out; the destructor reads it to decide whether a layout
  // is due.
  bool is_laid_out = false;

  int columns() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
  // Column 0 starts at the grid's position and every other column at the edge before it, so moving
  // one edge also moves the start of the next column.
  int left_edge(int c) const { return c == 0 ? position.x() : right_edges[static_cast<size_t>(c - 1)]; }
  int top_edge(int r) const { return r == 0 ? position.y() : bottom_edges[static_cast<size_t>(r - 1)]; }
  Cell& at(int r, int c) { return rows[static_cast<size_t>(r)][static_cast<size_t>(c)]; }
  const Cell& at(int r, int c) const { return rows[static_cast<size_t>(r)][static_cast<size_t>(c)]; }

  // Sizes are asked for anew at each layout. A content that changes size afterwards does not mark
  // the grid stale, so layout() has to be called again.
  static math::Point2I content_size(const Cell& cell) {
    if (cell.control != nullptr) {
      const math::Dimensions2I d = cell.control->dimensions();
      return math::Point2I(d.width(), d.height());
    }
    if (cell.spot != nullptr) {
      const math::Dimensions2I d = cell.spot->dimensions();
      return math::Point2I(d.width(), d.height());
    }
    return math::Point2I(0, 0);
  }

  bool is_origin(int r, int c) const { return at(r, c).origin_row == r && at(r, c).origin_col == c; }

  void build(const xml::Node& table, const std::string& where) {
    size_t widest = 0;
    for (const xml::NodePtr& row_node : table.children) {
      Look row_look;
      apply_look(*row_node, row_look);
      rows.emplace_back();
      for (const xml::NodePtr& cell_node : row_node->children) {
        Cell cell;
        cell.look = row_look;
        apply_look(*cell_node, cell.look);
        if (const xml::Attribute* a = cell_node->attribute("cn")) cell.name = narrow(a->value());
        rows.back().push_back(cell);
      }
      if (rows.back().size() > widest) widest = rows.back().size();
    }
    // Every row must hold as many cells as the others; a ragged table is made whole with
    // empty cells so that no boundary is read past a row's end.
    for (size_t r = 0; r < rows.size(); ++r) {
      if (rows[r].size() == widest) continue;
      log_write(default_warning_log(), "GridLayout: ")
          << where << " row " << r << " has " << rows[r].size() << " cells of " << widest
          << "; padded with empty cells" << std::endl;
      Cell filler;
      // The filler repeats the look of the row's last cell, so its padding counts towards the new
      // columns; a row without cells gets no padding.
      if (!rows[r].empty()) {
        filler.look = rows[r].back().look;
      }
      rows[r].resize(widest, filler);
    }
    // Rows without a single cell are dropped, so that lay_out sees an empty grid and returns at
    // once.
    if (widest == 0) {
      rows.clear();
      return;
    }
    // Until the first layout all edges sit at the grid's position, so cell_rect gives rectangles
    // without size.
    right_edges.assign(widest, position.x());
    bottom_edges.assign(rows.size(), position.y());
    for (size_t r = 0; r < rows.size(); ++r) {
      for (size_t c = 0; c < widest; ++c) {
        // Each cell starts as a block of its own; cells that find_blocks passes over stay that
        // way.
        rows[r][c].origin_row = static_cast<int>(r);
        rows[r][c].origin_col = static_cast<int>(c);
      }
    }
    find_blocks();
  }

  // Scanning row by row makes the first cell met with a name the block's top left. The span is
  // measured along that cell's row and column only, so a name has to fill its whole rectangle.
  // With rows "a a b" and "a a c", block a starts at (0, 0) and its four cells get colspan 2 and
  // rowspan 2.
  void find_blocks() {
    const int R = static_cast<int>(rows.size()), C = columns();
    for (int r = 0; r < R; ++r) {
      for (int c = 0; c < C; ++c) {
        const std::string& name = at(r, c).name;
        // Skips the rest of a block already found, and also a later separate cell of the same
        // name: the first block keeps the name.
        if (blocks.count(name) != 0) continue;
        int last_col = c, last_row = r;
        while (last_col + 1 < C && at(r, last_col + 1).name == name) ++last_col;
        while (last_row + 1 < R && at(last_row + 1, c).name == name) ++last_row;
        for (int rr = r; rr <= last_row; ++rr) {
          for (int cc = c; cc <= last_col; ++cc) {
            Cell& cell = at(rr, cc);
            cell.colspan = last_col - c + 1;
            cell.rowspan = last_row - r + 1;
            cell.origin_row = r;
            cell.origin_col = c;
          }
        }
        blocks[name] = std::make_pair(r, c);
      }
    }
  }

  // The block's last column and row, as its origin's span cells give them.
  int span_right(int r, int c) const { return is_origin(r, c) ? c + at(r, c).colspan - 1 : c; }
  int span_bottom(int r, int c) const { return is_origin(r, c) ? r + at(r, c).rowspan - 1 : r; }

  // A cell without content still asks for its padding: an empty cell with 5 on the left and 5 on
  // the right keeps its column at least 10 wide.
  math::Point2I needed(int r, int c) const {
    const Cell& cell = at(r, c);
    const math::Point2I size = content_size(cell);
    const bool wide = is_origin(r, c) && cell.colspan > 1;
    const bool tall = is_origin(r, c) && cell.rowspan > 1;
    return math::Point2I(size.x() + (wide ? 0 : cell.look.pad_left + cell.look.pad_right),
                         size.y() + (tall ? 0 : cell.look.pad_top + cell.look.pad_bottom));
  }

  void lay_out() {
    if (rows.empty()) return;
    is_laid_out = true;
    extent = math::Point2I(0, 0);
    const int R = static_cast<int>(rows.size()), C = columns();
    for (int r = 0; r < R; ++r) {
      int height = 0;
      for (int c = 0; c < C; ++c) {
        // Content spanning several rows would otherwise force its full height on the first of
        // them; grow_block handles it once all edges are known.
        if (is_origin(r, c) && at(r, c).rowspan > 1) continue;
        if (needed(r, c).y() > height) height = needed(r, c).y();
      }
      // Rows go top to bottom because top_edge reads the edge just written. From position y 20,
      // heights 30 and 40 give bottom edges 50 and 90.
      bottom_edges[static_cast<size_t>(r)] = top_edge(r) + height;
    }
    for (int c = 0; c < C; ++c) {
      int width = 0;
      for (int r = 0; r < R; ++r) {
        if (is_origin(r, c) && at(r, c).colspan > 1) continue;
        if (needed(r, c).x() > width) width = needed(r, c).x();
      }
      right_edges[static_cast<size_t>(c)] = left_edge(c) + width;
    }
    for (int r = 0; r < R; ++r) {
      for (int c = 0; c < C; ++c) grow_block(r, c);
    }
    for (int r = 0; r < R; ++r) {
      for (int c = 0; c < C; ++c) place(r, c);
    }
  }

  void grow_block(int r, int c) {
    const Cell& cell = at(r, c);
    const int orow = cell.origin_row, ocol = cell.origin_col;
    const Cell& origin = at(orow, ocol);
    const math::Point2I need = content_size(origin);
    const int have_w = right_edges[static_cast<size_t>(span_right(orow, ocol))] - left_edge(ocol);
    if (have_w < need.x()) {
      // The lack is shared out equally, rounded up so that the block never ends short. With 31
      // pixels lacking over 2 columns, s is (31 + 1) / 2 = 16; the first edge moves by 16 and the
      // second by 32, since it also carries the first column's growth.
      const int s = (need.x() - have_w + cell.colspan - 1) / cell.colspan;
      const int last = span_right(r, c);
      for (int k = 0; c + k <= last; ++k) right_edges[static_cast<size_t>(c + k)] += s * (k + 1);
    }
    const int have_h = bottom_edges[static_cast<size_t>(span_bottom(orow, ocol))] - top_edge(orow);
    if (have_h < need.y()) {
      // Rows grow by the same rule, with s rounded up over rowspan.
      const int s = (need.y() - have_h + cell.rowspan - 1) / cell.rowspan;
      const int last = span_bottom(r, c);
      for (int k = 0; r + k <= last; ++k) bottom_edges[static_cast<size_t>(r + k)] += s * (k + 1);
    }
  }

  void place(int r, int c) {
    const Cell& cell = at(r, c);
    if (cell.control == nullptr && cell.spot == nullptr) return;
    const int left = left_edge(c) + cell.look.pad_left;
    const int right = right_edges[static_cast<size_t>(span_right(r, c))] - cell.look.pad_right;
    const int top = top_edge(r) + cell.look.pad_top;
    const int bottom = bottom_edges[static_cast<size_t>(span_bottom(r, c))] - cell.look.pad_bottom;
    // The reach is one past the padded edge: a right edge of 120 with pad_right 5 gives 116.
    if (right + 1 > extent.x()) extent.set_x(right + 1);
    if (bottom + 1 > extent.y()) extent.set_y(bottom + 1);
    const math::Point2I size = content_size(cell);
    const int w = size.x(), h = size.y();
    int x = left, y = top;
    if (cell.look.align_h == 2) x = right - w;
    // Between left 10 and right 110, a content 30 wide goes to 50 + 10 - 15 = 45. Content larger
    // than its box sticks out on both sides.
    if (cell.look.align_h == 1) x = (right - left) / 2 + left - w / 2;
    if (cell.look.align_v == 2) y = bottom - h;
    if (cell.look.align_v == 1) y = (bottom - top) / 2 + top - h / 2;
    if (cell.control != nullptr) {
      cell.control->set_position(math::Point2I(x, y));
    } else {
      cell.spot->set_position(math::Point2I(x, y));
    }
  }

  Cell* origin_of(const std::string& name) {
    auto found = blocks.find(name);
    return found == blocks.end() ? nullptr : &at(found->second.first, found->second.second);
  }
};

GridLayout::GridLayout(const std::string& document_path, const std::string& node_path) : impl_(new Impl) {
  std::shared_ptr<xml::Document> document = cached_document(document_path);
  xml::NodePtr table = document->find_node(node_path);
  if (!table) return;
  if (const xml::Attribute* a = table->attribute("position")) {
    const std::vector<int> numbers = numbers_in(a->value());
    // Anything but exactly two numbers leaves the grid at (0, 0). The position must be known
    // before build, which starts the edges from it.
    if (numbers.size() == 2) impl_->position = math::Point2I(numbers[0], numbers[1]);
  }
  impl_->build(*table, document_path + ":" + node_path);
}

GridLayout::~GridLayout() {
  if (!impl_->is_laid_out) impl_->lay_out();
}

// A null control empties the block. Setting a content moves nothing until the next layout.
void GridLayout::set_control(Control* control, const std::string& name) {
  Impl::Cell* cell = impl_->origin_of(name);
  if (cell == nullptr) return;
  cell->control = control;
  cell->spot = nullptr;
  impl_->is_laid_out = false;
}

void GridLayout::set_spot(BasicSpot* spot, const std::string& name) {
  Impl::Cell* cell = impl_->origin_of(name);
  if (cell == nullptr) return;
  cell->spot = spot;
  cell->control = nullptr;
  impl_->is_laid_out = false;
}

void GridLayout::layout() { impl_->lay_out(); }
math::Point2I GridLayout::extent() const { return impl_->extent; }
math::Point2I GridLayout::position() const { return impl_->position; }
int GridLayout::row_count() const { return static_cast<int>(impl_->rows.size()); }
int GridLayout::column_count() const { return impl_->columns(); }

GridLayout::Edges GridLayout::cell_rect(const std::string& name) const {
  Edges edges;
  auto found = impl_->blocks.find(name);
  if (found == impl_->blocks.end()) return edges;
  const int r = found->second.first, c = found->second.second;
  edges.left = impl_->left_edge(c);
  edges.top = impl_->top_edge(r);
  // The block map holds origins, so span_right gives the block's last column here, not just the
  // first.
  edges.right = impl_->right_edges[static_cast<size_t>(impl_->span_right(r, c))];
  edges.bottom = impl_->bottom_edges[static_cast<size_t>(impl_->span_bottom(r, c))];
  return edges;
}

void GridLayout::draw_cells(Nimb::Graphics* g) const {
  for (const auto& block : impl_->blocks) {
    // The empty name gathers cells without a "cn", which have nothing to outline.
    if (block.first.empty()) continue;
    const Edges e = cell_rect(block.first);
    g->DrawRect(e.left, e.top, e.right - e.left, e.bottom - e.top);
  }
}

}  // namespace lumora
}  // namespace zorel
