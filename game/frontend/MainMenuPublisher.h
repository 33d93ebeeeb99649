#pragma once
// The main menu's controls that only some publishers' builds show, chosen by the publisher
// folder named in the data folder: for "tulipworks" a forum button and the publisher's own
// picture button behind the other controls; for "fernportal" a publisher picture button that
// opens the "website.url" shortcut, and the publisher's line of text. Any other publisher
// gets none of them. The addresses are the "url" values of the buttons' layout nodes; only
// web addresses are ever opened.
#include <functional>
#include <memory>
#include <string>

#include "core/lumora/gui/buttons/Button.h"
#include "core/lumora/gui/buttons/PropertiesImagePushButton.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"

namespace Nimb {
class Graphics;
}

namespace zorel {
namespace green_vale {

class MainMenuPublisherControls {
 public:
  using OpenUrl = std::function<void(const std::string& url)>;

  // Builds the publisher's controls on the root control under the menu's skin path.
  MainMenuPublisherControls(lumora::Control* root, const std::string& skin_path, const std::string& publisher,
                            OpenUrl open_url);
  ~MainMenuPublisherControls();

  // The publisher's line of text, for "fernportal".
  void draw(Nimb::Graphics* g);
  // Opens the address of the "website.url" shortcut in the working folder, if there is one.
  void open_website_file();

  lumora::StringButton* forum_button() const { return forum_button_.get(); }
  lumora::Button* tulip_button() const { return tulip_button_.get(); }
  lumora::PropertiesImagePushButton* publisher_button() const { return publisher_button_.get(); }
  lumora::TextSpotProp* publisher_text() const { return publisher_text_.get(); }

 private:
  OpenUrl open_url_;
  std::unique_ptr<lumora::StringButton> forum_button_;
  std::unique_ptr<lumora::Button> tulip_button_;
  std::unique_ptr<lumora::PropertiesImagePushButton> publisher_button_;
  std::unique_ptr<lumora::TextSpotProp> publisher_text_;
};

// The address on the "URL=" line of an Internet shortcut's text; empty when there is none.
std::string shortcut_url(const std::string& text);

}  // namespace green_vale
}  // namespace zorel
