#pragma once
// Lets other code learn whether an object still exists without owning it: a counted cell
// {count, alive} shared between the object and whoever asked. The object's destruction marks
// the cell dead; the cell is freed when the last share is given back.

namespace zorel {

struct VitalityCell {
  int count = 0;
  bool alive = true;
};

class VitalityInformer {
 public:
  VitalityInformer() = default;
  VitalityInformer(const VitalityInformer&) = delete;
  VitalityInformer& operator=(const VitalityInformer&) = delete;
  ~VitalityInformer();

  // A share of the cell, made on the first request with one share kept by the informer.
  VitalityCell* acquire_vitality();
  static void release_vitality(VitalityCell* cell);

 private:
  VitalityCell* cell_ = nullptr;
};

}  // namespace zorel
