/*
 * Fills the option controls from the stored options when the screen is built and copies them back
 * in one go later. From then on the controls hold the player's choice: apply() reads all six,
 * stores them and then lets the application act on them, and both the live check boxes and on_ok()
 * go through it. The volume handlers take a shorter way and hand the slider's value to the sound
 * system without storing it. on_ok() adds the write to disk and the pop.
 */
#include "game/frontend/OptionsScreen.h"

#include <string>

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/sound/SoundCache.h"
#include "engine/gfx/Image.h"
#include "engine/widget/Widget.h"
#include "game/app/App.h"
#include "game/app/AppOptionsTarget.h"
#include "game/app/Options.h"
#include "game/frontend/CreditsScreen.h"
#include "game/frontend/FrontEndTexts.h"
#include "game/session/GameSession.h"
#include "platform/Cursor.h"

namespace zorel {
namespace green_vale {

namespace {

const std::string kOptionsPath = OptionsScreen::skin_path_name;
// Kept without an extension: the sound sample uses the path as it is, the music sample appends
// ".ogg".
const char* const kSliderSound = "root/sounds/slider";

// The label spots and the texts they show, in drawing order.
const char* const kLabels[OptionsScreen::label_count][2] = {
    {"/title", "/@title"},
    {"/music_volume_text", "/@music"},
    {"/sound_volume_text", "/@sound"},
    {"/fullscreen_text", "/@fullscreen"},
    {"/acc_3d_text", "/@acc_3d"},
    {"/custom_cursor_text", "/@custom_cursor"},
    {"/game_warnings_text", "/@game_warnings"}};

// The key brings its own slash, so "/@music" becomes "root/options/@music".
std::string skin_text_path(const char* key) { return kOptionsPath + key; }

}  // namespace

// The session must exist and outlive the screen: the initializers already reach the application
// through it, and the handlers keep using the bare pointer. The body goes in a fixed order: texts,
// stored values into the controls, handlers, then layout.
OptionsScreen::OptionsScreen(GameSession* session)
    : lumora::BasicScreen(&session->get_app()->farm_screen_system(), skin_path_name),
      music_volume_(0),
      sound_volume_(0),
      full_screen_(false),
      acceleration_(false),
      custom_cursor_(false),
      game_warnings_(false),
      session_(session),
      music_slider_(control()->widget(), kOptionsPath + "/music_volume"),
      sound_slider_(control()->widget(), kOptionsPath + "/sound_volume"),
      full_screen_check_(control(), kOptionsPath + "/fullscreen"),
      acceleration_check_(control(), kOptionsPath + "/acceleration"),
      custom_cursor_check_(control(), kOptionsPath + "/custom_cursor"),
      game_warnings_check_(control(), kOptionsPath + "/game_warnings"),
      ok_button_(control(), kOptionsPath + "/ok", kNormalButtonStyle),
      credits_button_(control(), kOptionsPath + "/credits", kNormalButtonStyle),
      show_effect_(this, session->get_app(), 0.25f),
      properties_(kOptionsPath, lumora::lang_property_manager_id) {
  for (int i = 0; i < label_count; ++i)
    labels_[static_cast<size_t>(i)] = std::make_unique<lumora::TextSpotProp>(
        control(), kOptionsPath + kLabels[i][0], "", lumora::lang_property_manager_id, lumora::lang_property_manager_id);
  // Runs parallel to the array of boxes below: entry i of one belongs to entry i of the other, so
  // a new box needs a place in both and a larger check_holders_. The holders keep bare pointers to
  // the boxes; being declared after them in the class, they are destroyed first.
  const char* const holder_nodes[] = {"/check_fullscreen", "/check_3d", "/check_custom_cursor",
                                      "/check_game_warnings"};
  lumora::ImageCheckButton* const checks[] = {&full_screen_check_, &acceleration_check_, &custom_cursor_check_,
                                              &game_warnings_check_};
  for (size_t i = 0; i < check_holders_.size(); ++i)
    check_holders_[i] = std::make_unique<lumora::PropertyControlHolder>(checks[i], kOptionsPath + holder_nodes[i],
                                                                         lumora::lang_property_manager_id);

  if (lumora::Skin* skin = lumora::skin()) {
    ok_button_.set_text(skin->text("root/button/ok/@label"));
    credits_button_.set_text(skin->text("root/button/credits/@label"));
  }
  for (int i = 0; i < label_count; ++i) labels_[static_cast<size_t>(i)]->set_text_path(skin_text_path(kLabels[i][1]));

  // A mode changed elsewhere (Alt+Enter, a failed switch) is what the box shows and stores.
  set_full_screen_option(!session_->get_app()->mIsWindowed);
  // Read after the full-screen option was set from the window's state: with a windowed game the
  // box starts unticked even if the option was stored as true.
  music_volume_ = music_volume_option();
  sound_volume_ = sound_volume_option();
  full_screen_ = full_screen_option();
  acceleration_ = acceleration_option();
  custom_cursor_ = custom_cursor_option();
  game_warnings_ = game_warnings_option();
  music_slider_.set_percent(music_volume_);
  sound_slider_.set_percent(sound_volume_);
  full_screen_check_.set_checked(full_screen_);
  acceleration_check_.set_checked(acceleration_);
  custom_cursor_check_.set_checked(custom_cursor_);
  game_warnings_check_.set_checked(game_warnings_);

  // The handlers come after the first values, which therefore run none.
  for (lumora::ImageCheckButton* live : {&full_screen_check_, &custom_cursor_check_, &acceleration_check_})
    live->set_on_check([this](bool checked) { on_check_changed(checked); });
  credits_button_.set_on_click([this] { on_credits(); });
  ok_button_.set_on_click([this] { on_ok(); });
  music_slider_.set_on_change([this](int value) { on_music_volume_changed(value); });
  sound_slider_.set_on_change([this](int value) { on_sound_volume_changed(value); });

  // The size falls back in steps: 800 by 600 without a background image, the image's own size with
  // one, and the "dimensions" property where it is set. The updater resizes the control again when
  // that property is edited.
  math::Dimensions2I size(800, 600);
  if (auto* root = dynamic_cast<lumora::ScreenControl*>(control()))
    if (Nimb::Image* background = root->background_image())
      size = math::Dimensions2I(background->GetWidth(), background->GetHeight());
  control()->set_dimensions(properties_.get_dimensions(
      "dimensions", size, properties::make_property_value_updater<const math::Dimensions2I&>(
                              [this](const math::Dimensions2I& d) { control()->set_dimensions(d); })));

  // Each value goes straight into the slider's own field, now and on every later edit.
  const std::pair<lumora::Slidebar*, std::string> sliders[] = {{&music_slider_, "music_slider_"},
                                                               {&sound_slider_, "sound_slider_"}};
  // The prefix completes the property names, so the first slider reads "music_slider_x",
  // "music_slider_y" and so on, each with 0 as the default. The updaters hold pointers to the
  // slider's fields, which works because the sliders are members and do not move.
  for (const auto& [slider, prefix] : sliders) {
    slider->x = properties_.get_int(prefix + "x", 0, properties::make_value_updater(&slider->x));
    slider->y = properties_.get_int(prefix + "y", 0, properties::make_value_updater(&slider->y));
    slider->width = properties_.get_int(prefix + "width", 0, properties::make_value_updater(&slider->width));
    slider->height = properties_.get_int(prefix + "height", 0, properties::make_value_updater(&slider->height));
  }
}

OptionsScreen::~OptionsScreen() = default;

// Draws the labels in the order of kLabels and passes over one that has no spot.
void OptionsScreen::draw(Nimb::Graphics* g) {
  for (const auto& label : labels_)
    if (label->spot()) label->spot()->draw(g);
}

// Takes the values from the controls and not from the fields filled at construction, which keep
// what was set when the screen opened.
void OptionsScreen::apply() {
  set_music_volume_option(music_slider_.percent());
  set_sound_volume_option(sound_slider_.percent());
  set_full_screen_option(full_screen_check_.is_checked());
  set_acceleration_option(acceleration_check_.is_checked());
  set_custom_cursor_option(custom_cursor_check_.is_checked());
  set_game_warnings_option(game_warnings_check_.is_checked());
  // Receives the application but none of the values, so the six stores have to come first.
  apply_options(*session_->get_app());
}

// Escape and Enter arrive here too, so the test of the button also holds them back while it is
// disabled.
void OptionsScreen::on_ok() {
  if (!ok_button_.is_enabled()) return;
  apply();
  // On the disk at once: a crash later must not lose what the player chose.
  session_->get_app()->save_user_configuration();
  // Comes after the apply and the save, so the screen below returns with the new options in force.
  // From here on only locals are used.
  session_->get_app()->farm_screen_system().pop_screen();
  // Setting the pointer where it stands tells the screen below where it is.
  int x = 0, y = 0;
  if (platform::GetCursorPos(x, y)) platform::SetCursorPos(x, y);
}

// The argument is not needed, since apply() asks every box and slider for its state; a volume
// moved earlier is therefore stored along with the toggle.
void OptionsScreen::on_check_changed(bool) { apply(); }

// Sets the volume first, so that whatever is heard next, the running music or the sample, already
// has the new level.
void OptionsScreen::on_music_volume_changed(int value) {
  lumora::set_music_volume(value);
  // Paused music does not count as playing, so the sample is started in that case too.
  lumora::MusicPlayer& player = session_->get_app()->get_music_player();
  // The music itself is the sample while it plays.
  if (player.is_playing() && !player.is_paused()) return;
  // Loaded on the first use and kept: -1 means not loaded yet, and later moves reuse the id.
  if (music_preview_id_ == -1)
    if (lumora::Skin* skin = lumora::skin()) music_preview_id_ = lumora::load_music(skin->image_path(kSliderSound) + ".ogg");
  // Dragging calls this again and again. While the sample runs, the values 40, 41 and 42 change
  // its volume but do not start it anew.
  if (!lumora::is_music_playing(music_preview_id_)) lumora::play_music(music_preview_id_, 0, true);
}

void OptionsScreen::on_sound_volume_changed(int value) {
  lumora::set_sound_volume(value);
  // One sample at a time.
  if (slider_sound_id_ != -1 && lumora::is_sound_playing(slider_sound_id_)) return;
  // The new id replaces the old one and is what the test above asks about on the next move.
  // Without a skin the volume is still set, but no sample is started.
  if (lumora::Skin* skin = lumora::skin()) slider_sound_id_ = lumora::play_sound(skin->image_path(kSliderSound), false, true);
}

void OptionsScreen::on_credits() { show_credits(session_); }

}  // namespace green_vale
}  // namespace zorel
