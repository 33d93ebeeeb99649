#pragma once
// Scan-line spans of a coverage fill cut to a rectangle. Internal to engine/swrender.
#include <vector>

#include "engine/gfx/Rect.h"
#include "engine/gfx/Span.h"

namespace Nimb {

// Copies the spans cut to bounds into out, dropping the empty ones, and gives their bounding
// box (from the least x to the greatest x + width - 1, the least y to the greatest y); false
// when nothing is left. The caller's spans are never changed. A span keeps its coverage: its
// coverage byte follows from its (moved) x.
bool ClipSpans(const Span* spans, int count, const Rect& bounds, std::vector<Span>& out, Rect& box);

}  // namespace Nimb
