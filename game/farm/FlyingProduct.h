#pragma once
// A ripe product that dropped from its plant: it flies along its drop animation to a free
// spot on the ground and lies there until a click or the helper picks it up, or the day
// ends. The farm keeps them by value; a copy shares the three objects it refers to.
#include <memory>

#include "game/items/VisualObject.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class DropProductController;
class Product;
class Vegetation;

class FlyingProduct : public VisualObject {
 public:
  // Before reading a saved one.
  FlyingProduct() = default;
  FlyingProduct(int obstacle_id, std::shared_ptr<DropProductController> controller, std::shared_ptr<Product> product,
                std::shared_ptr<Vegetation> vegetation);

  int obstacle_id() const { return obstacle_id_; }
  // The centre of the product's picture on the field.
  float& x() { return x_; }
  float& y() { return y_; }
  const std::shared_ptr<DropProductController>& controller() const { return controller_; }
  const std::shared_ptr<Product>& product() const { return product_; }
  const std::shared_ptr<Vegetation>& vegetation() const { return vegetation_; }
  // The drop animation is over (the controller has been released).
  bool has_landed() const { return !controller_; }

  // Follows the controller, then the integer y plus half the picture's height.
  int draw_order() override;
  void draw(Nimb::Graphics* g) override;

  // int32 0, the controller, the plant and the product as shared references, float32 x, y,
  // int32 obstacle id.
  void write(io::OStream& out) const;
  void read(io::IStream& in);

 private:
  // Copies the controller's point, and lets the controller go once it is done.
  void follow_controller_();

  std::shared_ptr<DropProductController> controller_;
  std::shared_ptr<Vegetation> vegetation_;
  std::shared_ptr<Product> product_;
  float x_ = 0, y_ = 0;
  int obstacle_id_ = -1;
};

}  // namespace green_vale
}  // namespace zorel
