// Arbitrary bytes read as the animation's object graph: controller lists of the scene
// classes, placements read in place, stored curves, and whatever the factories make from
// the names in the stream. Everything read is then run over a few times and copied, as a
// loaded animation would be: nothing may crash, hang, leak or allocate beyond the input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "fuzz/FuzzPipe.h"
#include "fuzz/FuzzQuiet.h"
#include "core/animation/CubicInterpolator.h"
#include "core/animation/Factories.h"
#include "core/animation/SceneTargets.h"
#include "core/animation/TransformationController.h"
#include "core/io/IStream.h"

using namespace zorel;

namespace {

using fuzzing::PipeBuf;

const float times[] = {-1.0f, 0.0f, 0.5f, 3.25f, 1e9f};

void run(g::ControlledObj& object) {
  for (float t : times) object.update(t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  static bool ready = [] {
    lumora::a3d::register_factories();
    return true;
  }();
  (void)ready;
  if (size < 1) return 0;
  uint8_t mode = data[0];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::unique_ptr<std::stringbuf> buffer(mode & 1 ? new PipeBuf(bytes) : new std::stringbuf(bytes));

  // Kept until the stream is gone, as a loaded animation keeps its objects.
  lumora::a3d::Material material;
  lumora::a3d::Camera camera;
  g::TransformationController placement;
  g::DiscreteTransformationController steps;
  g::CubicInterpolator curve;
  std::vector<std::unique_ptr<io::Object>> loose;
  try {
    io::IStream in(buffer.get());
    if (mode & 2) in.set_state_and_mask(0, io::badbit | io::failbit | io::skippedbit);
    if (mode & 4) in.open_stream();
    switch ((mode >> 3) & 7) {
      case 0:
        material.g::ControlledObj::read(in);
        break;
      case 1:
        camera.read(in);
        break;
      case 2:
        placement.read(in);
        steps.read(in);
        break;
      case 3:
        curve.read(in);
        break;
      default:
        for (int i = 0; i < 32 && in.good(); ++i) {
          bool made_now = false;
          io::Object* object = in.read_object(nullptr, &made_now);
          if (made_now) loose.emplace_back(object);
        }
        break;
    }
  } catch (const std::exception&) {
  }
  run(material);
  run(camera);
  for (float t : times) {
    placement.apply(t);
    steps.apply(t);
    curve.value_at(t);
  }
  for (auto& object : loose) {
    if (auto* controller = dynamic_cast<g::Controller*>(object.get()))
      for (float t : times) controller->apply(t);
    if (auto* controlled = dynamic_cast<g::ControlledObj*>(object.get())) {
      run(*controlled);
      try {
        g::ControlledObj copy(*controlled);
        run(copy);
      } catch (const std::exception&) {
      }
    }
  }
  lumora::a3d::Material copy(material);
  run(copy);
  return 0;
}
