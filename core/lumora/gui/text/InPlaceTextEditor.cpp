/*
 * Edits a language text where it stands: the caret is a real character inside the stored string,
 * and the caret position is its index there. Key and character events read the text from the skin,
 * change it and write it back, after which the owner refreshes its display. A negative position
 * means that no edit is under way. Picking the holder puts the caret character in, letting go
 * takes it out, and the history is given texts without it.
 */
#include "core/lumora/gui/text/InPlaceTextEditor.h"

#include <algorithm>

#include "core/lumora/gui/text/TextEditHistory.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/app/NimbAppBase.h"
#include "platform/Text.h"

namespace zorel {
namespace lumora {

namespace {

// Virtual-key codes of the editing keys.
constexpr int kBackspace = 8, kEnter = 0x0D, kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kRight = 0x27,
              kDelete = 0x2E, kKeyV = 'V', kKeyZ = 'Z';

// The engine's clipboard holds text of the program's code page.
std::wstring engine_clipboard() {
  Nimb::NimbAppBase* app = Nimb::gApplication;
  return app != nullptr ? platform::CodePageToWide(app->GetClipboard()) : std::wstring();
}

// The reader is built on first use and shared by all editors.
InPlaceTextEditor::ClipboardReader& clipboard_reader() {
  static InPlaceTextEditor::ClipboardReader reader = engine_clipboard;
  return reader;
}

std::wstring read_text(const EditedText& text) {
  Skin* s = skin();
  if (s == nullptr || text.text_path().empty()) return std::wstring();
  return s->text(text.text_path());
}

// Without a skin or a text path the write is dropped and the owner is not refreshed, matching the
// empty string read_text gives then.
void write_text(EditedText& text, const std::wstring& value) {
  Skin* s = skin();
  if (s == nullptr || text.text_path().empty()) return;
  s->set_text(text.text_path(), value);
  text.refresh_text();
}

// The caret character at the caret position, if it stands there.
bool caret_at(const EditedText& text, const std::wstring& value) {
  const int p = text.caret_position();
  return text.caret_shown() && p >= 0 && p < static_cast<int>(value.size()) && value[p] == InPlaceTextEditor::kCaret;
}

// Accepts a position outside the text, so callers can pass p - 2 or the text's end without
// checking first.
bool escape_at(const std::wstring& t, int p) {
  return p >= 0 && p + 1 < static_cast<int>(t.size()) && t[p] == L'\\' && t[p + 1] == L'n';
}

int clamp_to(int position, const std::wstring& t) { return std::clamp(position, 0, static_cast<int>(t.size())); }

}  // namespace

void remove_edit_caret(EditedText& text) {
  if (!text.caret_shown()) return;
  std::wstring t = read_text(text);
  // Only the caret character itself goes: a text changed meanwhile keeps its letters.
  if (caret_at(text, t)) t.erase(text.caret_position(), 1);
  // Cleared before the write, because write_text calls refresh_text and the owner then sees a flag
  // that agrees with the text.
  text.set_caret_shown(false);
  write_text(text, t);
}

void InPlaceTextEditor::set_clipboard_reader(ClipboardReader reader) {
  // An empty function brings the engine's clipboard back.
  clipboard_reader() = reader ? std::move(reader) : ClipboardReader(engine_clipboard);
}

std::wstring InPlaceTextEditor::read_() const { return read_text(*text_); }
void InPlaceTextEditor::write_(const std::wstring& t) { write_text(*text_, t); }

std::wstring InPlaceTextEditor::plain_text_() const {
  std::wstring t = read_();
  if (caret_at(*text_, t)) t.erase(text_->caret_position(), 1);
  return t;
}

// The caret is left out of the history because restore_ appends its own.
void InPlaceTextEditor::record_() { text_->edit_history().record(plain_text_()); }

// The position counts in the text without a caret, so the old caret goes first: moving it to 3 in
// "ab_c" gives "abc" and then "abc_".
void InPlaceTextEditor::show_caret_at_(int position) {
  std::wstring t = plain_text_();
  position = clamp_to(position, t);
  text_->set_caret_position(position);
  t.insert(static_cast<size_t>(position), 1, kCaret);
  text_->set_caret_shown(true);
  write_(t);
}

// Undo and redo put the caret at the end, wherever it stood before.
void InPlaceTextEditor::restore_(const std::wstring& value) {
  text_->set_caret_position(static_cast<int>(value.size()));
  text_->set_caret_shown(true);
  write_(value + kCaret);
}

// Inserts in front of the caret character and moves the position along with it: "ab_c" at 2 with
// "x" becomes "abx_c" at 3. The old text is recorded before the change so that undo can return to
// it.
void InPlaceTextEditor::insert_(const std::wstring& what) {
  record_();
  std::wstring t = read_();
  const int p = clamp_to(text_->caret_position(), t);
  t.insert(static_cast<size_t>(p), what);
  text_->set_caret_position(p + static_cast<int>(what.size()));
  write_(t);
}

void InPlaceTextEditor::on_key_char(properties::PropertyHolder*, wchar_t c) {
  // Enter's line feed comes from its key press; the carriage return that follows it as a
  // character would land in the language text.
  if (text_->caret_position() < 0 || c == 8 || c == kEnter || is_ctrl_down()) return;
  insert_(std::wstring(1, c));
}

void InPlaceTextEditor::on_key_down(properties::PropertyHolder*, int key) {
  const bool ctrl = is_ctrl_down(), shift = is_shift_down();
  TextEditHistory& history = text_->edit_history();
  if (ctrl && key == kKeyV && text_->caret_position() >= 0) {
    const std::wstring clip = clipboard_reader()();
    if (!clip.empty()) insert_(clip);
  }
  // Redo needs Shift, so it is handled before the return below that ends the handling of shifted
  // keys.
  if (ctrl && shift && key == kKeyZ && history.can_redo()) restore_(history.redo());
  if (text_->caret_position() < 0 || shift) return;
  if (ctrl && key == kKeyZ && history.can_undo()) restore_(history.undo());

  if (key == kBackspace && text_->caret_position() > 0) {
    record_();
    std::wstring t = read_();
    const int p = clamp_to(text_->caret_position(), t);
    // An escape that ends right before the caret goes as a whole. In "a\n_" the caret is at 3 and
    // the escape starts at 1, so two characters go and "a_" remains with the caret at 1.
    const int width = p > 1 && t.size() > 2 && escape_at(t, p - 2) ? 2 : 1;
    if (p >= width) {
      t.erase(static_cast<size_t>(p - width), static_cast<size_t>(width));
      text_->set_caret_position(p - width);
    }
    write_(t);
  }
  if (key == kHome) show_caret_at_(0);
  if (key == kEnd) show_caret_at_(static_cast<int>(plain_text_().size()));
  if (key == kDelete) {
    std::wstring t = read_();
    // The first character after the caret character (or at the caret when none is shown).
    const int after = text_->caret_position() + (caret_at(*text_, t) ? 1 : 0);
    if (after < static_cast<int>(t.size())) {
      record_();
      // What goes lies behind the caret, so the position needs no change.
      t.erase(static_cast<size_t>(after), escape_at(t, after) ? 2 : 1);
      write_(t);
    }
  }
  if (key == kLeft && text_->caret_position() > 0) {
    // Moves work on the text without the caret, where an escape on either side can be tested
    // directly; from 3 in "a\n" Left goes to 1.
    const std::wstring t = plain_text_();
    const int p = clamp_to(text_->caret_position(), t);
    show_caret_at_(p > 1 && escape_at(t, p - 2) ? p - 2 : p - 1);
  }
  if (key == kRight) {
    const std::wstring t = plain_text_();
    const int p = text_->caret_position();
    if (p < static_cast<int>(t.size())) show_caret_at_(escape_at(t, p) ? p + 2 : p + 1);
  }
  // This is one real line feed, not the two-character escape.
  if (key == kEnter) insert_(std::wstring(1, L'\n'));
}

void InPlaceTextEditor::on_select(properties::PropertyHolder*) {
  if (text_->caret_position() == -1 && !text_->text_path().empty())
    text_->set_caret_position(static_cast<int>(read_().size()));
  // A caret already shown ends the pick here, so a second one is not inserted.
  if (text_->caret_position() < 0 || text_->caret_shown()) return;
  std::wstring t = read_();
  // A remembered position beyond the displayed text falls back to the end of the stored text.
  if (static_cast<int>(text_->shown_text().size()) < text_->caret_position())
    text_->set_caret_position(static_cast<int>(t.size()));
  const int p = clamp_to(text_->caret_position(), t);
  text_->set_caret_position(p);
  t.insert(static_cast<size_t>(p), 1, kCaret);
  text_->set_caret_shown(true);
  write_(t);
}

void InPlaceTextEditor::on_deselect(properties::PropertyHolder*) {
  if (text_->caret_position() < 0) return;
  // Only a shown caret is taken out: a second let-go must not eat a letter of the text.
  if (!text_->caret_shown()) {
    if (!keep_caret_) text_->set_caret_position(-1);
    return;
  }
  // Kept in a local because removing the caret calls back into the owner through refresh_text.
  const int p = text_->caret_position();
  remove_edit_caret(*text_);
  text_->set_caret_position(keep_caret_ ? p : -1);
}

}  // namespace lumora
}  // namespace zorel
