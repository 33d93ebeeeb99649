#pragma once
// A show or hide effect of a control. While it runs it may take over the control's drawing
// and updating (and so that of everything below the control).

namespace Nimb {
class Graphics;
}

namespace zorel {
namespace lumora {

class Control;

class ControlEffect {
 public:
  virtual ~ControlEffect() = default;
  virtual void draw(Nimb::Graphics* g) = 0;
  virtual void update(float dt) = 0;
  virtual bool draws_control() = 0;
  virtual bool updates_control() = 0;
  virtual bool is_finished() = 0;
  virtual void begin(bool show) = 0;
  virtual void start() = 0;

  void start_show() {
    begin(true);
    showing_ = true;
    hiding_ = false;
    start();
  }
  void start_hide() {
    begin(false);
    hiding_ = true;
    showing_ = false;
    start();
  }
  void reset() { showing_ = hiding_ = false; }

  bool is_showing() const { return showing_; }
  bool is_hiding() const { return hiding_; }
  bool is_running() { return (showing_ || hiding_) && !is_finished(); }
  Control* owner() const { return owner_; }
  void set_owner(Control* owner) { owner_ = owner; }

 private:
  bool showing_ = false;
  bool hiding_ = false;
  Control* owner_ = nullptr;
};

}  // namespace lumora
}  // namespace zorel
