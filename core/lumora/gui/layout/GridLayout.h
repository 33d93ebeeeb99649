#pragma once
// Places controls and spots in a table described in a skin XML file: the table node's
// children are rows, the rows' children are cells with alignment, padding and a name ("cn").
// Rows and columns take the size of their largest content; neighbouring cells that share a
// name form one block spanning several columns or rows, which widens its columns when its
// content needs more. Every content is then moved to its aligned place.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Point2.h"
#include "engine/gfx/Rect.h"

namespace Nimb {
class Graphics;
}

namespace zorel {
namespace lumora {

class BasicSpot;
class Control;

class GridLayout {
 public:
  // A missing document or node gives an empty grid on which everything does nothing.
  GridLayout(const std::string& document_path, const std::string& node_path);
  // Lays the grid out first when a content was set since the last layout.
  ~GridLayout();
  GridLayout(const GridLayout&) = delete;
  GridLayout& operator=(const GridLayout&) = delete;

  // The content of the block of that name (not owned); a name no cell carries does nothing.
  void set_control(Control* control, const std::string& name);
  void set_spot(BasicSpot* spot, const std::string& name);
  void layout();

  math::Point2I extent() const;
  math::Point2I position() const;
  // Left, top, right, bottom of the named block; all 0 for an unknown name.
  struct Edges {
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  Edges cell_rect(const std::string& name) const;
  int row_count() const;
  int column_count() const;
  // Outlines every named block (a debugging aid).
  void draw_cells(Nimb::Graphics* g) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumora
}  // namespace zorel
