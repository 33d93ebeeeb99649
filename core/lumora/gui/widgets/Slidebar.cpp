/*
 * Builds the engine's slider from skin or given pictures and turns its callbacks into handler
 * calls. All bars share one listener, which gets an id, finds the bar in the registry and has it
 * run its handler. A bar is registered once its base exists and unregistered first on destruction,
 * so a callback cannot reach a bar that is going away.
 */
#include "core/lumora/gui/widgets/Slidebar.h"

#include "core/Exception.h"
#include "core/lumora/gui/widgets/WidgetRegistry.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/widget/SliderListener.h"
#include "engine/widget/WidgetContainer.h"

namespace zorel {
namespace lumora {

namespace impl {

class Listener : public Nimb::SliderListener {
 public:
  void SliderVal(int id, double value) override;
};

}  // namespace impl

namespace {

using SlidebarRegistry = impl::WidgetRegistry<Slidebar, impl::Listener>;

SlidebarRegistry& slidebar_registry() {
  // Built on first use, so it is ready for the first bar whenever that is made.
  static SlidebarRegistry instance;
  return instance;
}

Skin& language_skin(const std::string& path) {
  Skin* s = skin();
  if (s == nullptr) throw_exception(("Image resource not found: " + path + "/thumb").c_str());
  return *s;
}

}  // namespace

void impl::Listener::SliderVal(int id, double value) {
  if (Slidebar* bar = slidebar_registry().find(id)) bar->notify_change_(value);
}

struct Slidebar::Impl {
  std::string skin_path;
  std::function<void(int)> on_change;
  Nimb::WidgetContainer* container = nullptr;
  Slidebar* owner = nullptr;

  // Runs from the Slidebar destructor's body, while the owner is still a valid widget to hand to
  // the container.
  ~Impl() {
    if (container != nullptr) container->RemoveWidget(owner);
  }
};

// Reserves the id for the base, then registers under it. Adding to the container is left to the
// public constructors, so the skinned one can set its placement first.
Slidebar::Slidebar(Nimb::WidgetContainer* container, const std::string& skin_path, Nimb::Image* track,
                   Nimb::Image* thumb)
    : Nimb::Slider(track, thumb, slidebar_registry().reserve(), slidebar_registry().listener()), impl_(std::make_unique<Impl>()) {
  slidebar_registry().add(id, this);
  impl_->skin_path = skin_path;
  impl_->owner = this;
  impl_->container = container;
}

Slidebar::Slidebar(Nimb::WidgetContainer* container, const std::string& skin_path)
    : Slidebar(container, skin_path, language_skin(skin_path).find_image(skin_path + "/track"),
               language_skin(skin_path).image(skin_path + "/thumb")) {
  // Safe to dereference: language_skin has already raised if there was no skin.
  Skin& s = *skin();
  const math::Point2I at = s.position(skin_path);
  const math::Dimensions2I size = s.dimensions(skin_path);
  Resize(at.x(), at.y(), size.width(), size.height());
  if (container != nullptr) container->AddWidget(this);
}

Slidebar::Slidebar(Nimb::WidgetContainer* container, Nimb::Image* track, Nimb::Image* thumb)
    : Slidebar(container, std::string(), track, thumb) {
  if (container != nullptr) container->AddWidget(this);
}

Slidebar::~Slidebar() {
  // Unregistered before leaving the container, so a callback during removal finds no bar.
  slidebar_registry().remove(id);
  impl_.reset();
}

void Slidebar::set_on_change(std::function<void(int)> handler) { impl_->on_change = std::move(handler); }

void Slidebar::notify_change_(double value) {
  // The fraction is cut off, unlike in percent(): 0.999 gives 99.
  if (impl_->on_change) impl_->on_change(static_cast<int>(value * 100.0));
}

void Slidebar::Draw(Nimb::Graphics* g) { Nimb::Slider::Draw(g); }

}  // namespace lumora
}  // namespace zorel
