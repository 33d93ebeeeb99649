/*
 * Connects the engine's edit widget to a skin, a validator and a change handler. Each box
 * registers itself under its widget id; the engine calls one shared listener with that id, and the
 * listener finds the box and asks its allow_ hooks. Text reaches the widget by typing or set_text,
 * and the next Update compares it with the last text seen to decide whether the handler runs. The
 * skin is read once, in the constructor that takes a path.
 */
#include "core/lumora/gui/widgets/EditBox.h"

#include "core/lumora/gui/widgets/WidgetRegistry.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/widget/EditListener.h"
#include "engine/widget/WidgetContainer.h"
#include "engine/widget/WidgetManager.h"

namespace zorel {
namespace lumora {

namespace impl {

// Routes the engine widget's checks to the box's hooks; the engine's defaults would accept
// every character and text and leave the validator unasked.
class EBListener : public Nimb::EditListener {
 public:
  bool AllowKey(int id, int key) override;
  bool AllowChar(int id, wchar_t c) override;
  bool AllowText(int id, const std::wstring& text) override;
};

}  // namespace impl

namespace {

using EditBoxRegistry = impl::WidgetRegistry<EditBox, impl::EBListener>;

// Built on first use, so the first box constructed already finds it. The same instance supplies
// the ids, the id lookup and the listener.
EditBoxRegistry& edit_box_registry() {
  static EditBoxRegistry instance;
  return instance;
}

}  // namespace

namespace impl {

// An id with no registered box refuses the key; the two checks below do the same for characters
// and texts.
bool EBListener::AllowKey(int id, int key) {
  EditBox* box = edit_box_registry().find(id);
  return box != nullptr && box->allow_key(key);
}
bool EBListener::AllowChar(int id, wchar_t c) {
  EditBox* box = edit_box_registry().find(id);
  return box != nullptr && box->allow_char(c);
}
bool EBListener::AllowText(int id, const std::wstring& text) {
  EditBox* box = edit_box_registry().find(id);
  return box != nullptr && box->allow_text(text);
}

}  // namespace impl

struct EditBox::Impl {
  std::string skin_path;
  Nimb::Image* background = nullptr;  // owned by the skin
  Validator validator;
  std::function<void()> on_change;
  std::wstring last_text;
  Nimb::WidgetContainer* container = nullptr;
  EditBox* owner = nullptr;

  // The container holds a plain pointer to the box, so the box is taken out here before it is
  // gone. A box built with a null container has nothing to leave.
  ~Impl() {
    if (container != nullptr) container->RemoveWidget(owner);
  }
};

// The engine base needs an id and a listener before this object is complete, so the id is reserved
// first and tied to the box in the body.
EditBox::EditBox(Nimb::WidgetContainer* container, const std::string& skin_path)
    : Nimb::EditWidget(edit_box_registry().reserve(), edit_box_registry().listener()), impl_(std::make_unique<Impl>()) {
  edit_box_registry().add(id, this);
  impl_->skin_path = skin_path;
  impl_->owner = this;
  read_skin_();
  impl_->container = container;
  if (container != nullptr) container->AddWidget(this);
}

EditBox::EditBox(Nimb::WidgetContainer* container)
    : Nimb::EditWidget(edit_box_registry().reserve(), edit_box_registry().listener()), impl_(std::make_unique<Impl>()) {
  edit_box_registry().add(id, this);
  impl_->owner = this;
  impl_->container = container;
  if (container != nullptr) container->AddWidget(this);
}

// The id is unregistered first, so listener calls made while the box leaves its container no
// longer reach it. Resetting impl_ here makes it leave before the engine base is destroyed.
EditBox::~EditBox() {
  edit_box_registry().remove(id);
  impl_.reset();
}

void EditBox::read_skin_() {
  Skin* s = skin();
  if (s == nullptr) return;
  const std::string& p = impl_->skin_path;
  const math::Point2I at = s->position(p);
  const math::Dimensions2I size = s->dimensions(p);
  Resize(at.x(), at.y(), size.width(), size.height());
  SetFont(s->find_font(p + "/font"));
  impl_->background = s->find_image(p);
  // Both colours start fully transparent, so nothing covers a background image. The skin's
  // background and border colours are used only when there is no image.
  SetColor(COLOR_BKG, Nimb::Color(0, 0, 0, 0));
  SetColor(COLOR_OUTLINE, Nimb::Color(0, 0, 0, 0));
  if (impl_->background == nullptr) {
    if (s->attribute_exist(p + "/background", "color")) SetColor(COLOR_BKG, s->color(p + "/background"));
    if (s->attribute_exist(p + "/border", "color")) SetColor(COLOR_OUTLINE, s->color(p + "/border"));
  }
  if (s->attribute_exist(p + "/text", "color")) SetColor(COLOR_TEXT, s->color(p + "/text"));
  if (s->attribute_exist(p + "/hilite", "color")) SetColor(COLOR_HILITE, s->color(p + "/hilite"));
  if (s->attribute_exist(p + "/hilite_text", "color")) SetColor(COLOR_HILITE_TEXT, s->color(p + "/hilite_text"));
}

void EditBox::set_text(const std::wstring& text) { SetText(text, true); }

// Focus belongs to the widget manager, so a box without one ignores the call.
void EditBox::set_focus() {
  if (widgetManager != nullptr) widgetManager->SetFocus(this);
}

void EditBox::set_font(Nimb::Font* font) { SetFont(font); }
void EditBox::set_background(Nimb::Image* image) { impl_->background = image; }
Nimb::Image* EditBox::background() const { return impl_->background; }
void EditBox::set_on_change(std::function<void()> handler) { impl_->on_change = std::move(handler); }
void EditBox::set_validator(Validator validator) { impl_->validator = std::move(validator); }
// Unlike allow_text, this passes an empty text to the validator as well, and a missing validator
// means false here but true there.
bool EditBox::validate() { return impl_->validator ? impl_->validator(string) : false; }
const std::string& EditBox::skin_path() const { return impl_->skin_path; }

// The engine's update runs first, so its changes are seen in the same step. Texts are compared,
// not edits: typing "a" and "b" between two updates gives one notice, and a change that is undone
// in between gives none. A text from set_text is reported too.
void EditBox::Update() {
  Nimb::EditWidget::Update();
  if (string == impl_->last_text) return;
  // The text is remembered before the handler runs, so a handler that sets the text again
  // is reported at the next step rather than looping here.
  impl_->last_text = string;
  if (impl_->on_change) impl_->on_change();
}

// The image goes first so that the text and caret are drawn over it.
void EditBox::Draw(Nimb::Graphics* g) {
  if (impl_->background != nullptr) g->DrawImage(impl_->background, 0, 0);
  Nimb::EditWidget::Draw(g);
}

// Only the low 16 bits of the character are kept: where wchar_t is wider, 0x10041 arrives as
// 0x0041.
void EditBox::KeyChar(wchar_t c) { Nimb::EditWidget::KeyChar(static_cast<wchar_t>(static_cast<uint16_t>(c))); }

bool EditBox::allow_key(int) { return true; }
bool EditBox::allow_char(wchar_t) { return true; }
bool EditBox::allow_text(const std::wstring& text) {
  if (text.empty() || !impl_->validator) return true;
  return impl_->validator(text);
}

}  // namespace lumora
}  // namespace zorel
