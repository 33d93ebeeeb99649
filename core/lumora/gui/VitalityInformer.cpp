/*
 * Counts the shares of a heap cell, which may outlive its object until the last share is returned.
 */
#include "core/lumora/gui/VitalityInformer.h"

namespace zorel {

VitalityInformer::~VitalityInformer() {
  if (cell_ == nullptr) return;
  cell_->alive = false;
  release_vitality(cell_);
}

VitalityCell* VitalityInformer::acquire_vitality() {
  if (cell_ == nullptr) {
    cell_ = new VitalityCell;
    // One share for the informer, one for the caller.
    cell_->count = 2;
  } else {
    ++cell_->count;
  }
  return cell_;
}

void VitalityInformer::release_vitality(VitalityCell* cell) {
  if (cell == nullptr) return;
  if (--cell->count == 0) delete cell;
}

}  // namespace zorel
