/*
 * Undo and redo each move the front text of one list to the front of the other and return it, so
 * only record, which restarts the redo list, discards anything.
 */
#include "core/lumora/gui/text/TextEditHistory.h"

namespace zorel {
namespace lumora {

void TextEditHistory::record(const std::wstring& text) {
  undo_.push_front(text);
  redo_.clear();
  redo_.push_front(text);
}

std::wstring TextEditHistory::undo() {
  if (undo_.empty()) return std::wstring();
  result_ = undo_.front();
  redo_.push_front(result_);
  undo_.pop_front();
  return result_;
}

std::wstring TextEditHistory::redo() {
  if (redo_.empty()) return std::wstring();
  result_ = redo_.front();
  undo_.push_front(result_);
  redo_.pop_front();
  return result_;
}

}  // namespace lumora
}  // namespace zorel
