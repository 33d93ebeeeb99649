/*
 * Lays out, draws and edits the text of a multi-line box. Wrapping is the costly step, so its
 * result is cached in wrapped_, and every change of text, font or size must clear wrappedValid_.
 * Scrolling, typing and drawing all take their lines from WrappedLines, and firstLine_ counts
 * those wrapped lines, not paragraphs.
 */
#include "engine/app/CrashTextField.h"

#include <algorithm>
#include <memory>

#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"

namespace Nimb {

namespace {

constexpr int kInset = 3;       // text inside the border
constexpr int kScrollMark = 4;  // the width of the position mark at the right edge
constexpr wchar_t kBackspace = 8;
constexpr wchar_t kReturn = 13;

}  // namespace

CrashTextField::CrashTextField(bool editable, bool bordered) : editable_(editable), bordered_(bordered) {}

void CrashTextField::SetFont(Font* font) {
  font_ = font;
  wrappedValid_ = false;
  MarkDirty();
}

void CrashTextField::SetText(const std::wstring& text) {
  text_ = text;
  firstLine_ = 0;
  wrappedValid_ = false;
  MarkDirty();
}

void CrashTextField::Resize(int x, int y, int w, int h) {
  Widget::Resize(x, y, w, h);
  wrappedValid_ = false;
}

// Each paragraph is broken before the word that would cross the right edge; a word longer
// than the whole width is broken where it reaches it.
std::vector<std::wstring> CrashTextField::WrappedLines() {
  if (wrappedValid_) return wrapped_;
  wrapped_.clear();
  // The scroll mark's strip is kept free even when no mark is drawn: a box 384 wide leaves 384 - 6
  // - 4 = 374 for text.
  const int room = width - 2 * kInset - kScrollMark;
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(text_.find(L'\n', start), text_.size());
    std::wstring paragraph = text_.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == L'\r') paragraph.pop_back();
    while (font_ && room > 0 && font_->StringWidth(paragraph) > room) {
      // Starting at one character makes every pass shorten the paragraph, so the loop ends even
      // when a single character is wider than the box.
      size_t fit = 1;
      while (fit < paragraph.size() && font_->StringWidth(paragraph.substr(0, fit + 1)) <= room) ++fit;
      // The search includes the character just past the fit: "ab cd" with fit 2 finds the space at
      // 2 and gives "ab" and "cd". A space at position 0 is not used, as it would make an empty
      // line.
      const size_t space = paragraph.rfind(L' ', fit);
      const size_t cut = space != std::wstring::npos && space > 0 ? space : fit;
      wrapped_.push_back(paragraph.substr(0, cut));
      paragraph.erase(0, cut < paragraph.size() && paragraph[cut] == L' ' ? cut + 1 : cut);
    }
    wrapped_.push_back(paragraph);
    // Text ending in a line feed gets one more, empty line, and empty text gives one empty line,
    // so the result always has a last line for the caret.
    if (end >= text_.size()) break;
    start = end + 1;
  }
  wrappedValid_ = true;
  return wrapped_;
}

int CrashTextField::VisibleLines() {
  if (!font_ || font_->GetLineSpacing() <= 0) return 1;
  return std::max(1, (height - 2 * kInset) / font_->GetLineSpacing());
}

void CrashTextField::ScrollBy(int lines) {
  const int last = std::max(0, static_cast<int>(WrappedLines().size()) - VisibleLines());
  firstLine_ = std::clamp(firstLine_ + lines, 0, last);
  MarkDirty();
}

void CrashTextField::Draw(Graphics* g) {
  g->SetColor(background_);
  g->FillRect(0, 0, width, height);
  if (bordered_) {
    g->SetColor(Color(128, 128, 128));
    g->DrawRect(0, 0, width - 1, height - 1);
  }
  if (!font_) return;
  const std::vector<std::wstring> lines = WrappedLines();
  const int shown = VisibleLines();
  std::unique_ptr<Graphics> inside(g->Create());
  inside->ClipRect(kInset, kInset, width - 2 * kInset, height - 2 * kInset);
  inside->SetFont(font_);
  inside->SetColor(Color(0, 0, 0));
  const int spacing = font_->GetLineSpacing();
  int y = kInset + font_->GetAscent();
  // One line more than fits is drawn, and the clip cuts it at the bottom edge.
  for (int i = firstLine_; i < static_cast<int>(lines.size()) && i < firstLine_ + shown + 1; ++i, y += spacing)
    inside->DrawString(lines[static_cast<size_t>(i)], kInset, y);
  if (editable_ && hasFocus) {
    // The caret after the last character.
    const int row = static_cast<int>(lines.size()) - 1 - firstLine_;
    const int x = kInset + font_->StringWidth(lines.back());
    inside->FillRect(x, kInset + row * spacing, 1, font_->GetHeight());
  }
  // Where the view lies in a text longer than the box.
  const int total = static_cast<int>(lines.size());
  if (total > shown) {
    const int track = height - 2 * kInset;
    g->SetColor(Color(160, 160, 160));
    g->FillRect(width - kInset - kScrollMark, kInset + track * firstLine_ / total, kScrollMark,
                std::max(4, track * shown / total));
  }
}

// Editing happens only at the end of the text. Other control characters, such as a tab, return
// without touching the cached lines.
void CrashTextField::KeyChar(wchar_t c) {
  if (!editable_) return;
  if (c == kBackspace) {
    if (!text_.empty()) text_.pop_back();
  } else if (c == kReturn || c == L'\n') {
    if (text_.size() < maxChars_) text_ += L'\n';
  } else if (c >= 32 && c != 127) {
    if (text_.size() < maxChars_) text_ += c;
  } else {
    return;
  }
  wrappedValid_ = false;
  // Typing shows the end of the text.
  firstLine_ = std::max(0, static_cast<int>(WrappedLines().size()) - VisibleLines());
  MarkDirty();
}

void CrashTextField::MouseWheel(int delta) { ScrollBy(delta > 0 ? -3 : 3); }

}  // namespace Nimb
