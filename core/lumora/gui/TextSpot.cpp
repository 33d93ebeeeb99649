/*
 * Breaks text into lines that fit the spot's width and draws them aligned, with a leading part in
 * full colour and a following part fading in. A new text or font empties the line list, and the
 * lines are laid out again when a size, a line or a drawing is asked for. The layout stores each
 * line with an offset, and on_draw() adds these offsets to the block and line alignment.
 */
#include "core/lumora/gui/TextSpot.h"

#include <algorithm>

#include "core/Profiler.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"

namespace zorel {
namespace lumora {

namespace {

// The search string must not be empty and the replacement must not contain it, or the loop would
// never end.
void replace_all(std::wstring& text, const std::wstring& from, const std::wstring& to) {
  // From the start each time until none is left, so a replacement that forms a new
  // occurrence is replaced too.
  for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from)) text.replace(at, from.size(), to);
}

}  // namespace

void TextSpot::set_text(const std::wstring& text) {
  if (text == text_) return;
  text_ = text;
  replace_all(text_, L"\\n", L"\n");
  replace_all(text_, L"&quot;", L"\"");
  replace_all(text_, L"\\t", L"    ");
  lines_.clear();
  visible_chars_ = static_cast<int>(text.size());
  if (on_text_changed_) on_text_changed_();
}

void TextSpot::set_font(Nimb::Font* font) {
  font_ = font;
  lines_.clear();
}

// Walks the text once, with start as the index just before the current line and consumed as the
// count of characters already placed, including dropped spaces and newlines. With letters 10 wide
// and a width of 30, "ab cd" overflows at "c", breaks at the space into "ab" with 3 consumed, and
// ends with "cd". The paragraph offset indents the first line by its x only, a line after a
// newline by both parts, and a wrapped line not at all.
void TextSpot::layout_() {
  lines_.clear();
  block_size_ = math::Dimensions2I(0, 0);
  if (font_ == nullptr) return;
  const int width = dimensions().width();
  const std::wstring& t = text_;
  const int n = static_cast<int>(t.size());
  // A word wider than the line (a file's path, mostly) is broken after its last folder
  // separator that leaves the rest fitting, rather than at whatever letter overflows.
  int start = -1, last_space = -1, last_separator = -1, consumed = 0;
  math::Point2I pen(paragraph_offset_.x(), 0);
  auto push = [&](int from, int to) {  // [from, to)
    lines_.push_back(Line{t.substr(static_cast<size_t>(from), static_cast<size_t>(std::max(0, to - from))), pen});
    return std::max(0, to - from);
  };
  for (int i = 0; i < n; ++i) {
    if (t[i] == L' ') last_space = i;
    if (t[i] == L'\n') {
      consumed += push(start + 1, i) + 1;
      pen = paragraph_offset_;
      start = i;
      last_space = -1;
      last_separator = -1;
      continue;
    }
    const int w = pen.x() + font_->StringWidth(t.substr(static_cast<size_t>(start + 1), static_cast<size_t>(i - start)));
    // A space is the preferred break and is itself dropped. Without a space, and with word
    // breaking off, a long word runs on past the width.
    if (w > width && last_space != -1) {
      consumed += push(start + 1, last_space) + 1;
      start = last_space;
      last_space = -1;
      pen = math::Point2I(0, 0);
    } else if (w > width && break_words_ && last_separator > start + 1 &&
               font_->StringWidth(t.substr(static_cast<size_t>(last_separator + 1),
                                           static_cast<size_t>(i - last_separator))) <= width) {
      // The separator stays at the end of its line. The test against start + 1 rules out
      // separators from earlier lines and a line holding nothing but the separator.
      consumed += push(start + 1, last_separator + 1);
      start = last_separator;
      last_separator = -1;
      pen = math::Point2I(0, 0);
    } else if (w > width && break_words_) {
      consumed += push(start + 1, i);
      // The letter that overflowed becomes the first one of the next line.
      start = i - 1;
      last_separator = -1;
      pen = math::Point2I(0, 0);
    } else if (w <= width && i == n - 1) {
      consumed += push(start + 1, i + 1);
      pen = math::Point2I(0, 0);
    }
    // Noted only after the tests above, so a separator that itself overflows is not taken as a
    // break that fits.
    if (t[i] == L'/' || t[i] == L'\\') last_separator = i;
  }
  // Places what the loop left over, such as a last letter that caused a break: "abcd" at a width
  // for three letters gives "abc" in the loop and "d" here.
  if (consumed < n) push(consumed, n);

  int block_w = 0, block_h = 0;
  for (const Line& line : lines_) {
    block_w = std::max(block_w, line.offset.x() + font_->StringWidth(line.text));
    block_h += line.offset.y() + font_->GetHeight() + font_->GetLineSpacingOffset();
  }
  // Spacing counts only between lines: three lines of height 20 with spacing 2 and no offsets make
  // 64, not 66.
  if (!lines_.empty()) block_h -= font_->GetLineSpacingOffset();
  block_size_ = math::Dimensions2I(block_w, block_h);
}

void TextSpot::adjust_dimensions() {
  ensure_layout_();
  set_dimensions(block_size_);
}

math::Dimensions2I TextSpot::text_size() {
  ensure_layout_();
  return block_size_;
}

int TextSpot::line_count() {
  if (lines_.empty() && !text_.empty()) layout_();
  return static_cast<int>(lines_.size());
}

std::wstring TextSpot::line_text(int index) {
  // Called for its layout, so that the lines exist before the index is checked; an index out of
  // range gives an empty text.
  line_count();
  return index >= 0 && index < static_cast<int>(lines_.size()) ? lines_[static_cast<size_t>(index)].text : std::wstring();
}

math::Point2I TextSpot::line_offset(int index) {
  line_count();
  return index >= 0 && index < static_cast<int>(lines_.size()) ? lines_[static_cast<size_t>(index)].offset
                                                               : math::Point2I(0, 0);
}

void TextSpot::on_draw(Nimb::Graphics* g) {
  ProfileScope scope("TextSpot::on_draw");
  if (text_.empty() || font_ == nullptr) return;
  ensure_layout_();
  const int sx = position().x(), sy = position().y();
  const int sw = dimensions().width(), sh = dimensions().height();
  int y = sy + font_->GetAscent();
  if (block_ver_ == 1) y += (sh - block_size_.height()) / 2;
  if (block_ver_ == 2) y += sh - block_size_.height();
  // Both counts run on across the lines. With 5 visible, 3 fading and the lines "abcd" and "efg",
  // the first line and "e" are drawn in full colour and "fg" fades.
  int v = visible_chars_, f = fading_chars_;
  Nimb::Color fading = color_;
  fading.alpha = static_cast<int>(static_cast<float>(color_.alpha) * fade_factor_);
  const Nimb::Rect clip(static_cast<int>(static_cast<float>(sx) + g->mTransX), static_cast<int>(static_cast<float>(sy) + g->mTransY),
                        sw + 1, sh + 1);
  for (const Line& line : lines_) {
    if (v == 0 && f == 0) break;
    std::wstring s = line.text;
    s.erase(std::remove(s.begin(), s.end(), L'\n'), s.end());
    int x = line.offset.x();
    if (align_ == 1) {
      x += sx + (sw - font_->StringWidth(s)) / 2;
    } else if (align_ == 2) {
      x += sx + sw - font_->StringWidth(s);
    } else {
      x += sx;
      // Moves the block as a whole, so that left-aligned lines keep a common left edge.
      if (block_hor_ == 1) x += (sw - block_size_.width()) / 2;
      if (block_hor_ == 2) x += sw - block_size_.width();
    }
    y += line.offset.y();
    const int length = static_cast<int>(s.size());
    if (v > 0) {
      if (v < length) {
        const std::wstring shown = s.substr(0, static_cast<size_t>(v));
        font_->DrawString(g, x, y, shown, color_, clip);
        const wchar_t next = s[static_cast<size_t>(v)];
        // Adds the kerning between the last full character and the next, so the fading part starts
        // where it would in an unbroken line. For a shown width of 40 and a next character 10
        // wide, or 8 with kerning, x moves by 38.
        x += font_->StringWidth(shown) + font_->CharWidthKern(next, shown.back()) - font_->CharWidth(next);
        s = s.substr(static_cast<size_t>(v));
        v = 0;
      } else {
        font_->DrawString(g, x, y, s, color_, clip);
        v -= length;
        s.clear();
      }
    }
    if (v == 0 && f > 0 && !s.empty()) {
      if (f < static_cast<int>(s.size())) {
        font_->DrawString(g, x, y, s.substr(0, static_cast<size_t>(f)), fading, clip);
        f = 0;
      } else {
        font_->DrawString(g, x, y, s, fading, clip);
        f -= static_cast<int>(s.size());
      }
    }
    y += font_->GetHeight() + font_->GetLineSpacingOffset();
  }
}

}  // namespace lumora
}  // namespace zorel
