#pragma once
// The undo and redo lists of a text edited in place: each holds whole texts, newest first.
// A change records the text from before it; undo and redo hand texts across the two lists.
#include <deque>
#include <string>

namespace zorel {
namespace lumora {

class TextEditHistory {
 public:
  // The text before a change: first in the undo list; the redo list restarts with it.
  void record(const std::wstring& text);
  // Callers ask can_undo / can_redo first; an empty list answers an empty text.
  std::wstring undo();
  std::wstring redo();
  bool can_undo() const { return !undo_.empty(); }
  bool can_redo() const { return !redo_.empty(); }

 private:
  std::deque<std::wstring> undo_;
  std::deque<std::wstring> redo_;
  std::wstring result_;
};

}  // namespace lumora
}  // namespace zorel
