/*
 * Shows a dropped product at a point that its drop controller moves until the drop is done. Both
 * draw_order() and draw() first copy the controller's point, so sorting and drawing agree
 * whichever runs first. Once the controller is released, the stored point alone says where the
 * product lies, and it is saved with the shared references.
 */
#include "game/farm/FlyingProduct.h"

#include <cmath>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/farm/Vegetation.h"
#include "game/farm/Items.h"
#include "game/pests/DropProductController.h"

namespace zorel {
namespace green_vale {

FlyingProduct::FlyingProduct(int obstacle_id, std::shared_ptr<DropProductController> controller,
                             std::shared_ptr<Product> product, std::shared_ptr<Vegetation> vegetation)
    : controller_(std::move(controller)),
      vegetation_(std::move(vegetation)),
      product_(std::move(product)),
      obstacle_id_(obstacle_id) {}

void FlyingProduct::follow_controller_() {
  if (!controller_) return;
  x_ = controller_->position().x();
  y_ = controller_->position().y();
  // Released only after its point was copied, so the product stays where the drop ended.
  if (controller_->is_done()) controller_.reset();
}

int FlyingProduct::draw_order() {
  follow_controller_();
  Nimb::Image* image = product_ ? Product::image(product_->name()) : nullptr;
  // The bottom edge of the centred picture: y = 200 with a height of 40 sorts at 220.
  return static_cast<int>(y_) + (image ? image->GetHeight() / 2 : 0);
}

void FlyingProduct::draw(Nimb::Graphics* g) {
  follow_controller_();
  Nimb::Image* image = product_ ? Product::image(product_->name()) : nullptr;
  if (!image) return;
  g->DrawImage(image, static_cast<int>(x_) - image->GetWidth() / 2, static_cast<int>(y_) - image->GetHeight() / 2);
}

void FlyingProduct::write(io::OStream& out) const {
  write_int32(out, 0);
  io::write_ref(out, controller_);
  io::write_ref(out, vegetation_);
  io::write_ref(out, product_);
  write_int32(out, x_);
  write_int32(out, y_);
  write_int32(out, obstacle_id_);
}

void FlyingProduct::read(io::IStream& in) {
  int32_t version = 0;
  read_int32(in, version);
  io::read_ref(in, controller_);
  io::read_ref(in, vegetation_);
  io::read_ref(in, product_);
  read_int32(in, x_);
  read_int32(in, y_);
  read_int32(in, obstacle_id_);
  // Positions beyond this are no field's: a record holding one is damaged.
  constexpr float field_limit = 1.0e6f;
  // Written as a negated "within the limit" because every comparison with a not-a-number value is
  // false, so such a value is caught here too.
  if (!(std::fabs(x_) <= field_limit) || !(std::fabs(y_) <= field_limit)) {
    x_ = y_ = 0;
    in.fail_damaged_("A saved product lies off any field.");
  }
}

}  // namespace green_vale
}  // namespace zorel
