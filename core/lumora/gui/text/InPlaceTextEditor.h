#pragma once
// Editing a language text on the screen, for the developer's visual holder editor: while the
// text's holder is picked, the caret character "_" stands in the language text itself at
// the caret position, and keys and characters edit that text (typing, Backspace, Delete,
// Home, End, Left, Right, Enter, Ctrl+V, Ctrl+Z, Ctrl+Shift+Z). Every change reads the text,
// edits it, writes it back to the language skin and lets the owner re-read it. The escape
// "\n" (backslash and "n") counts as one character for the caret keys.
#include <functional>
#include <string>

#include "core/lumora/properties/LumoraVisualHoldersEventListener.h"

namespace zorel {
namespace lumora {

class TextEditHistory;

// What the editor edits: the owner's text path, caret state and history, and its display.
class EditedText {
 public:
  virtual ~EditedText() = default;
  virtual const std::string& text_path() const = 0;
  virtual int caret_position() const = 0;
  virtual void set_caret_position(int position) = 0;
  virtual bool caret_shown() const = 0;
  virtual void set_caret_shown(bool shown) = 0;
  virtual TextEditHistory& edit_history() = 0;
  // The text as displayed (escapes turned into what they stand for).
  virtual std::wstring shown_text() const = 0;
  // Re-reads the language text into the display.
  virtual void refresh_text() = 0;
};

class InPlaceTextEditor : public LumoraVisualHoldersEventListener {
 public:
  using ClipboardReader = std::function<std::wstring()>;

  // After a let-go the caret is forgotten (the next pick starts at the end) unless
  // keep_caret is set, when the next edit starts where the last one stopped.
  InPlaceTextEditor(EditedText* text, bool keep_caret) : text_(text), keep_caret_(keep_caret) {}

  void on_key_down(properties::PropertyHolder* holder, int key) override;
  void on_key_char(properties::PropertyHolder* holder, wchar_t c) override;
  void on_select(properties::PropertyHolder* holder) override;
  void on_deselect(properties::PropertyHolder* holder) override;

  // Where Ctrl+V reads from: the engine application's clipboard unless replaced (tests).
  static void set_clipboard_reader(ClipboardReader reader);

  static const wchar_t kCaret = L'_';

 private:
  std::wstring read_() const;
  void write_(const std::wstring& text);
  // The text without the caret character.
  std::wstring plain_text_() const;
  void record_();
  void show_caret_at_(int position);
  void restore_(const std::wstring& text);
  void insert_(const std::wstring& what);

  EditedText* text_;
  bool keep_caret_;
};

// Removes the caret character from the language text when it is shown (an edit that ends,
// a path that changes, an owner that goes); the caret position stays.
void remove_edit_caret(EditedText& text);

}  // namespace lumora
}  // namespace zorel
