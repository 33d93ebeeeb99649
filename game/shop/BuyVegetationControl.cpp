/*
 * Shows the plants on sale as a row of columns and turns a click into a choice or a red blink. The
 * constructor builds the offers with their prices and measures them, then aligns them in a second
 * pass; the list is not changed in size afterwards, so hovered_ can point straight into it. Cursor
 * moves set hovered_, and clicks and drawing rely on it. A click on a plant that is too dear
 * starts the blink, which update() advances and on_draw() turns into colours.
 */
#include "game/shop/BuyVegetationControl.h"

#include <algorithm>

#include "core/lumora/gui/Events.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/skins/TextParams.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/app/TextParameters.h"
#include "game/farm/Farm.h"
#include "game/farm/Vegetation.h"
#include "game/items/ItemPrices.h"
#include "game/session/GameRoot.h"
#include "game/shop/ShopText.h"
#include "platform/WinMessages.h"

namespace zorel {
namespace green_vale {

namespace {

// Added after each column, the last one included; the constructor takes that last gap off the
// total width again.
const int column_gap = 5;

}  // namespace

// A plant without a picture counts as 0 wide, so its column is as wide as its label.
int BuyVegetationControl::picture_width_(const Offer& offer) {
  Nimb::Image* image = offer.vegetation->image();
  return image ? image->GetWidth() : 0;
}

int BuyVegetationControl::picture_height_(const Offer& offer) {
  Nimb::Image* image = offer.vegetation->image();
  return image ? image->GetHeight() : 0;
}

BuyVegetationControl::BuyVegetationControl(Farm* farm, std::function<void(std::shared_ptr<Vegetation>)> on_select,
                                           std::function<void()> on_cancel)
    : on_select_(std::move(on_select)), on_cancel_(std::move(on_cancel)) {
  Game& game = *farm->game();
  lumora::Skin* skin = lumora::skin();
  // The skin may be absent here: the font is then null and the texts are empty, and each later use
  // of the skin in this constructor tests the pointer too.
  Nimb::Font* font = skin ? skin->font_by_path("root/font/buy_vegetation") : nullptr;
  int max_picture_height = 0, max_label_height = 0, x = 0;
  for (const std::string& name : farm->buy_vegetation_set()) {
    Offer offer;
    offer.vegetation = std::make_shared<Vegetation>();
    // The kind is set before the picture, the price and the name are read from the plant.
    offer.vegetation->set_kind(name);
    const int w = picture_width_(offer), h = picture_height_(offer);
    offer.x = x;
    offer.y = 0;
    offer.label = std::make_shared<lumora::TextSpot>();
    offer.label->set_font(font);
    offer.label->set_word_wrap(false);
    offer.label->set_align(1);
    // The same price feeds the text and the affordability test, so the two cannot disagree.
    // Exactly enough money counts as affordable.
    offer.price = get_buy_price(*offer.vegetation, game.get_skills());
    lumora::TextParams params;
    set_text_param(params, L"%vegetation_name%",
                   skin ? skin->text(std::string("root/item_names/@") + offer.vegetation->name()) : std::wstring());
    set_text_param(params, L"%price%", shop_price_digits(offer.price));
    offer.affordable = game.get_money() >= offer.price;
    offer.label->set_color(offer.affordable ? Nimb::Color(255, 255, 255) : Nimb::Color(160, 160, 160));
    offer.label->set_text(skin ? skin->format_text("root/shop_screen_farm/buy_veg_buy/@text", params) : std::wstring());
    offer.label->set_dimensions(math::Dimensions2I(w, 0));
    offer.label->adjust_dimensions();
    const math::Dimensions2I label = offer.label->dimensions();
    max_label_height = std::max(max_label_height, label.height());
    max_picture_height = std::max(max_picture_height, h);
    // A column is as wide as the wider of picture and label: with a picture of 50 and a label of
    // 70, the next column starts 75 further on.
    x += std::max(w, label.width()) + column_gap;
    offers_.push_back(offer);
  }
  // The second pass needs the greatest heights, known only after all offers are measured. Pictures
  // stand on a common bottom line and labels are centred in the strip below. With pictures 60 and
  // 80 high and labels 20 and 30 high, the first picture starts at y 20 and its label at 80 + 5 =
  // 85. A label narrower than its picture is centred under it; for the opposite case on_draw
  // shifts the picture.
  for (Offer& offer : offers_) {
    const int w = picture_width_(offer), h = picture_height_(offer);
    const math::Dimensions2I label = offer.label->dimensions();
    offer.y = max_picture_height - h;
    const int top = max_picture_height + (max_label_height - label.height()) / 2;
    const int left = w < label.width() ? offer.x : offer.x + (w - label.width()) / 2;
    offer.label->set_position(math::Point2I(left, top));
    offer.label->set_dimensions(math::Dimensions2I(label.width(), max_label_height));
  }
  set_position(math::Point2I(0, 0));
  set_dimensions(math::Dimensions2I(x - column_gap, max_picture_height + max_label_height));
}

BuyVegetationControl::~BuyVegetationControl() = default;

// A click sets the count to 3, and each elapsed period lowers it, so the phases are 3, 2, 1 and 0:
// four periods of 0.075, or 0.3 in the unit of dt. One call ends at most one phase, and time
// beyond the period is dropped. The call that stops the blink still answers true, so that the
// labels are redrawn in their own colours.
bool BuyVegetationControl::update(float dt) {
  if (!blinking_) return false;
  blink_timer_ -= dt;
  if (blink_timer_ > 0) return true;
  blink_count_ -= 1;
  if (blink_count_ < 0)
    blinking_ = false;
  else
    blink_timer_ = blink_period_;
  return true;
}

lumora::EventAcceptResult BuyVegetationControl::accept_event(lumora::events::Event& event) {
  return dynamic_cast<lumora::PositionEvent*>(&event) || dynamic_cast<lumora::SelectPressEvent*>(&event) ||
         dynamic_cast<lumora::KeyPressEvent*>(&event);
}

lumora::EventProcessResult BuyVegetationControl::process_event(lumora::events::Event& event) {
  if (auto* move = dynamic_cast<lumora::PositionEvent*>(&event)) {
    const Offer* before = hovered_;
    // Cleared before the search, so a cursor outside the control or between columns leaves nothing
    // hovered.
    hovered_ = nullptr;
    const math::Point2I cursor = move->cursor_position();
    if (contains_point(cursor)) {
      const math::Point2I origin = absolute_position();
      const int lx = cursor.x() - origin.x(), ly = cursor.y() - origin.y();
      for (const Offer& offer : offers_) {
        const int w = picture_width_(offer), h = picture_height_(offer);
        // All labels were given the same height, so the area reaches from the picture's own top to
        // the bottom of the control. With the picture at y 20, 60 high, and labels of 30, it
        // covers 20 up to but not including 110.
        if (offer.x <= lx && lx < offer.x + w && offer.y <= ly && ly < offer.y + h + offer.label->dimensions().height()) {
          hovered_ = &offer;
          break;
        }
      }
    }
    if (hovered_ != before) mark_dirty();  // the hovered offer's look
  } else if (dynamic_cast<lumora::SelectPressEvent*>(&event)) {
    // The click's own position is not looked at: it applies to the column found by the last cursor
    // move.
    if (!hovered_) return true;
    if (hovered_->affordable) {
      // A copy: the choice closes the balloon, which may release this control.
      std::shared_ptr<Vegetation> chosen = hovered_->vegetation;
      if (auto action = on_select_) action(chosen);
    } else if (!blinking_) {
      // Reached only when no blink is running, so repeated clicks do not prolong it.
      blink_timer_ = blink_period_;
      blink_count_ = blink_phases_;
      blinking_ = true;
    }
  } else if (auto* key = dynamic_cast<lumora::KeyPressEvent*>(&event)) {
    if (key->key_code() == platform::VK_ESCAPE) {
      if (auto action = on_cancel_) action();
    }
  }
  return true;
}

void BuyVegetationControl::on_draw(Nimb::Graphics* g) {
  const int height = dimensions().height();
  for (const Offer& offer : offers_) {
    const int w = picture_width_(offer);
    const int label_width = offer.label->dimensions().width();
    // A picture narrower than its label is centred over it: 50 under a label width of 70 moves it
    // 10 to the right.
    const int picture_x = w < label_width ? offer.x + (label_width - w) / 2 : offer.x;
    if (Nimb::Image* image = offer.vegetation->image()) g->DrawImage(image, picture_x, offer.y);
    // Odd counts are the red phases, so a blink goes red, own colour, red, own colour.
    if (blinking_ && blink_count_ % 2 == 1) {
      // The label object outlives this draw, so its white or grey must be put back or it would
      // stay red.
      const Nimb::Color own = offer.label->color();
      offer.label->set_color(Nimb::Color(255, 0, 0));
      offer.label->on_draw(g);
      offer.label->set_color(own);
    } else {
      offer.label->on_draw(g);
    }
    if (&offer == hovered_) {
      const Nimb::Color previous = g->GetColor();
      const int shade = offer.affordable ? 255 : 190;
      // Yellow for an affordable plant, light grey for the others. The frame starts at the top of
      // the control, not of the picture, so it has the same height for every column.
      const Nimb::Color frame(shade, offer.affordable ? 255 : 190, offer.affordable ? 0 : 190);
      g->SetColor(frame);
      g->DrawRect(picture_x, 0, w - 1, height - 3);
      // A second, half-transparent rectangle lies one pixel inside the first.
      g->SetColor(Nimb::Color(frame.red, frame.green, frame.blue, 150));
      g->DrawRect(picture_x + 1, 1, w - 3, height - 5);
      // The caller's colour is restored for whatever is drawn next.
      g->SetColor(previous);
    }
  }
}

}  // namespace green_vale
}  // namespace zorel
