/*
 * Shows one picture per medal and plays particles over the new ones for a limited time. The
 * constructor does nearly all the work: make_medal_ builds each medal's tooltip, pictures,
 * property holder and particles, hangs them under the root control and clears the new flag. After
 * that on_calculate only runs down the shared timer and stops the particles, and draw paints the
 * background and the title. The control tree is given plain pointers into MedalData, which medals_
 * keeps alive.
 */
#include "game/frontend/TrophyRoomScreen.h"

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/gui/TextTooltip.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/session/GameSession.h"

namespace zorel {
namespace green_vale {

namespace {

const std::string kTrophyRoomPath = TrophyRoomScreen::skin_path_name;
const char* const kPictures = "data/trophy_room/sized/";
const char* const kImageGroup = "common";

}  // namespace

// A medal named "sales" at level 2 gives "sales_2".
std::string TrophyRoomScreen::medal_key(const Medal& medal) {
  return medal.get_name() + "_" + std::to_string(medal.get_level());
}

// The update step is turned from milliseconds into seconds to match particles_timer_: a step of 10
// ms becomes 0.01, so five seconds last about 500 calculate steps.
TrophyRoomScreen::TrophyRoomScreen(GameSession* session, const MedalList& medals)
    : lumora::BasicScreen(&session->get_app()->farm_screen_system(), skin_path_name),
      session_(session),
      update_step_(static_cast<float>(session->get_app()->update_step_ms()) / 1000.0f),
      back_button_(control(), kTrophyRoomPath + "/back", "root/button_styles/normal"),
      title_(control(), kTrophyRoomPath + "/title", "root/trophy_room/@title", lumora::lang_property_manager_id,
             lumora::lang_property_manager_id),
      properties_(kTrophyRoomPath, lumora::common_property_manager_id),
      show_effect_(this, session->get_app(), 0.25f) {
  if (lumora::Skin* skin = lumora::skin()) back_button_.set_text(skin->text("root/button/back/@label"));
  back_button_.set_on_click([this] { on_back(); });
  properties_.get_value("background", "", properties::make_property_value_updater<const std::string&>(
                                              [this](const std::string& name) { set_background(name); }));
  // Null entries are skipped, so positions in medals_ can differ from those in the list passed in.
  for (const std::shared_ptr<Medal>& medal : medals)
    if (medal) medals_.push_back(make_medal_(medal));
}

TrophyRoomScreen::~TrophyRoomScreen() = default;

bool TrophyRoomScreen::is_3d_() const { return session_->get_app()->Is3DAccelerated(); }

// MedalData lives on the heap, so the addresses of its image and particles stay valid when medals_
// grows. Its holder is declared after the image it points to and is therefore released first.
std::shared_ptr<TrophyRoomScreen::MedalData> TrophyRoomScreen::make_medal_(const std::shared_ptr<Medal>& medal) {
  auto data = std::make_shared<MedalData>();
  data->medal = medal;
  data->image = std::make_shared<MedalStaticImage>();
  MedalStaticImage& image = *data->image;
  const std::string key = medal_key(*medal);

  std::shared_ptr<lumora::Tooltip> tooltip = lumora::make_text_tooltip("root/tooltip", L"");
  // Above the medal, not at the pointer, where the tag would hide the medal it names.
  tooltip->set_anchor(&image);
  // Without a skin, or with another kind of tooltip, the empty text given above stays.
  if (auto* text = dynamic_cast<lumora::TextTooltip*>(tooltip.get()))
    if (lumora::Skin* skin = lumora::skin()) text->set_text(skin->text("root/medals/@" + key));
  image.set_tooltip(tooltip);

  Nimb::Image* picture = ResourceManager::instance().get_image(kImageGroup, kPictures + key);
  image.set_image(picture);
  image.set_input_mask(picture);

  // The node is named by the medal's name without its level, so "sales_1" and "sales_2" use the
  // same layout node while their pictures differ.
  data->holder = std::make_shared<lumora::PropertyControlHolder>(&image, kTrophyRoomPath + "/medals/" + medal->get_name(), true);
  // Particles start at the middle of the image: a 64 by 32 image at (100, 40) gives (132, 56).
  // They are spawned for old medals too, but only those of a new medal join the control tree
  // below.
  if (is_3d_()) {
    const math::Point2I at = image.absolute_position();
    const math::Dimensions2I size = image.dimensions();
    data->particles.spawn(particles_name, math::Point2I(at.x() + size.width() / 2, at.y() + size.height() / 2));
  }
  data->particles.set_self_timed(true);
  if (picture != nullptr) {
    // The node's size follows its picture.
    data->holder->set_dimensions(math::Dimensions2I(picture->GetWidth(), picture->GetHeight()));
    if (medal->is_new()) {
      const math::Point2I root = control_rect();
      data->particles.set_dimensions(math::Dimensions2I(root.x(), root.y()));
    }
  }
  image.set_hover_image(ResourceManager::instance().get_image(kImageGroup, kPictures + key + "_overed"));
  control()->add_child(&image);
  // The flag is cleared last, because the particle area above depends on it as well.
  if (medal->is_new()) {
    // A particles control outside the tree is neither drawn nor advanced.
    if (is_3d_()) control()->add_child(&data->particles);
    // Part of the saved medal: it is celebrated in one opening only.
    medal->clear_new();
  }
  return data;
}

// An image that is not found leaves the root control's size as it was.
void TrophyRoomScreen::set_background(const std::string& name) {
  background_image_ = ResourceManager::instance().get_image(kImageGroup, name);
  if (background_image_ != nullptr)
    control()->set_dimensions(math::Dimensions2I(background_image_->GetWidth(), background_image_->GetHeight()));
}

void TrophyRoomScreen::on_calculate() {
  lumora::BasicScreen::on_calculate();
  // Zero means the celebration is over. The exact comparison works because the timer is set to
  // 0.0f below once it runs out; the subtraction itself may step past zero.
  if (particles_timer_ == 0.0f) return;
  particles_timer_ -= update_step_;
  if (particles_timer_ > 0.0f) return;
  particles_timer_ = 0.0f;
  for (const auto& data : medals_)
    if (is_3d_()) data->particles.kill_all();
}

void TrophyRoomScreen::on_back() { lumora_screen_system()->pop_screen(); }

// The medals are children of the root control and so are not painted here.
void TrophyRoomScreen::draw(Nimb::Graphics* g) {
  if (background_image_ != nullptr) g->DrawImage(background_image_, 0, 0);
  if (title_.spot() != nullptr) title_.spot()->draw(g);
}

}  // namespace green_vale
}  // namespace zorel
