/*
 * Builds the main menu's extra controls for one of two publishers and sends their clicks to the
 * open_url callback. The constructor picks the set by publisher name, and any other name leaves
 * every control null, which draw allows for. Two of the buttons open addresses read from the
 * properties at construction, while the third reads its address from a shortcut file at each
 * click.
 */
#include "game/frontend/MainMenuPublisher.h"

#include <sstream>

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "engine/base/FileAccess.h"
#include "engine/base/PathUtil.h"
#include "engine/gfx/Image.h"
#include "engine/widget/Widget.h"

namespace zorel {
namespace green_vale {

namespace {

const char* const kWebsiteFile = "website.url";

std::string url_of(const std::string& node) {
  return lumora::LumoraPropertyHolder(node, lumora::lang_property_manager_id).get_value("url", "");
}

}  // namespace

MainMenuPublisherControls::MainMenuPublisherControls(lumora::Control* root, const std::string& skin_path,
                                                     const std::string& publisher, OpenUrl open_url)
    : open_url_(std::move(open_url)) {
  if (publisher == "tulipworks") {
    forum_button_ = std::make_unique<lumora::StringButton>(root, skin_path + "/game_forum", "root/button_styles/menu");
    forum_button_->set_text_path("root/button/menu_game_forum/@label");
    const std::string forum = url_of(skin_path + "/game_forum");
    // The address is captured by value, so the click needs no property lookup; this is captured
    // too, so the object must stay in place while its buttons live.
    forum_button_->set_on_click([this, forum] { open_url_(forum); });
    tulip_button_ = std::make_unique<lumora::Button>(root, skin_path + "/tulip_button");
    Nimb::Widget* back = root->widget();
    // Moves the button behind the root's first widget, unless it is itself that first widget or
    // there is none.
    if (back != nullptr && !back->widgets.empty() && back->widgets.front() != tulip_button_->widget())
      back->PutBehind(tulip_button_->widget(), back->widgets.front());
    const std::string site = url_of(skin_path + "/tulip_button");
    tulip_button_->set_on_click([this, site] { open_url_(site); });
  } else if (publisher == "fernportal") {
    publisher_button_ = std::make_unique<lumora::PropertiesImagePushButton>(root, skin_path + "/publisher_button");
    publisher_text_ = std::make_unique<lumora::TextSpotProp>(root, skin_path + "/publisher_text", "root/publisher/@label",
                                                             lumora::lang_property_manager_id,
                                                             lumora::lang_property_manager_id);
    // An incomplete button is dropped before its image is used for the size; the publisher text
    // stays either way.
    if (publisher_button_->is_incomplete()) {
      publisher_button_.reset();
    } else {
      Nimb::Image* shown = publisher_button_->current_image();
      publisher_button_->set_dimensions(math::Dimensions2I(shown->GetWidth(), shown->GetHeight()));
      publisher_button_->set_on_click([this] { open_website_file(); });
    }
  }
}

MainMenuPublisherControls::~MainMenuPublisherControls() = default;

void MainMenuPublisherControls::draw(Nimb::Graphics* g) {
  if (publisher_text_ && publisher_text_->spot()) publisher_text_->spot()->draw(g);
}

void MainMenuPublisherControls::open_website_file() {
  // A missing or unreadable file, or one without an address, makes the click do nothing.
  if (!Nimb::FileExists(kWebsiteFile)) return;
  std::string text;
  if (!Nimb::ReadFileToBuffer(kWebsiteFile, text)) return;
  // The shortcut's address is opened as a web address; the file itself is never started.
  const std::string url = shortcut_url(text);
  if (!url.empty()) open_url_(url);
}

// Returns what follows the first line starting with exactly "URL=", so "URL=abc" gives "abc" while
// "BASEURL=abc" is passed over. A bare "URL=" ends the search with an empty result.
std::string shortcut_url(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // getline strips only the line feed, so the carriage return of a Windows line ending would
    // otherwise stay in the address.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 4, "URL=") == 0) return line.substr(4);
  }
  return std::string();
}

}  // namespace green_vale
}  // namespace zorel
