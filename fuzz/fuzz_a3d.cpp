// Arbitrary bytes read as an ".a3d" scene and as an ".snd" sound list; whatever reads is then
// evaluated, drawn in software through both paths, picked and played at a few times, as a
// loaded animation would be. Nothing may crash, hang, leak or allocate beyond the input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/animation/Animation.h"
#include "core/animation/AnimationRender.h"
#include "core/animation/Factories.h"
#include "core/io/IStream.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SWDrawTable.h"

using namespace zorel;
using namespace zorel::lumora::a3d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::shared_ptr<Nimb::MemoryImage> texture = [] {
    configure_logs(log_flag_error, -2147483647);
    register_factories();
    Nimb::InitSWDrawTable();
    auto image = std::make_shared<Nimb::MemoryImage>();
    std::vector<uint32_t> px(64, 0xC0FF8040u);
    image->SetBits(px.data(), 8, 8, true);
    return image;
  }();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto animation = std::make_shared<Animation>();
  try {
    std::stringbuf buffer(bytes);
    io::IStream in(&buffer);
    in.open_stream();
    read_animation(in, *animation);
  } catch (const std::exception&) {
  }
  try {
    std::stringbuf buffer(bytes);
    io::IStream in(&buffer);
    in.open_stream();
    animation->read_sounds(in);
  } catch (const std::exception&) {
  }
  // Every map gets a picture so that the objects read reach the rasterizer.
  for (const auto& object : animation->objects()) {
    object->material().map1().set_image(texture);
    object->material().map2().set_image(size & 1 ? texture : nullptr);
  }
  Nimb::MemoryImage target;
  target.SetBits(nullptr, 48, 48);
  Nimb::Graphics g(&target);
  const bool use_3d = animation->use_3d();
  for (float t : {0.0f, 0.37f, 2.5f, -1.0f}) {
    animation->play_time();
    animation->dimensions(t);
    animation->get_pixel(math::Point2F(3, 4), t, true, 1.0f);
    animation->render_at(g, 10, 10, t, 1.0f, Nimb::Color(255, 255, 255, 255), -1);
    animation->set_use_3d(!use_3d);
    animation->render_at(g, 10, 10, t, 0.5f, Nimb::Color(255, 200, 100, 128), 1);
    animation->set_use_3d(use_3d);
    animation->get_node_transformation("node", t);
  }
  AnimationRender render;
  render.set_animation(animation);
  for (int i = 0; i < 4; ++i) render.update(0.3f);
  render.set_time(1.0f);
  render.draw(g);
  return 0;
}
