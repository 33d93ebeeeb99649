#include "core/lumora/screens/ScreenSystem.h"

#include <algorithm>
#include <list>

#include "core/Exception.h"
#include "core/Profiler.h"
#include "core/lumora/screens/Screen.h"
#include "engine/gfx/ImageHost.h"

namespace zorel {
namespace screens {

namespace {

enum CommandKind { kPush = 0, kModalPush = 1, kReserved = 2, kPop = 3, kPopDownTo = 4, kPopAll = 5 };

struct StackCommand {
  int kind;
  Screen* screen;
  // Keeps the screen alive while it is on the stack; empty in every command queued here.
  std::shared_ptr<Screen> owner;
};

}  // namespace

struct ScreenSystem::Impl {
  ScreenSystem* owner_system = nullptr;
  std::vector<Screen*> stack;
  std::vector<StackCommand> queue;
  bool suspended = false;
  std::list<std::shared_ptr<Screen>> owned;

  void queue_command(int kind, Screen* screen) {
    queue.push_back(StackCommand{kind, screen, nullptr});
    owner_system->commands_pending_ = true;
    owner_system->on_command_queued();
  }

  // The notifications of the top after a push, modal push or pop was queued.
  void notify_top_queued(bool stack_command) {
    Screen* top = stack.empty() ? nullptr : stack.back();
    if (stack_command && top != nullptr && !top->is_modal()) top->on_stack_command_queued();
    if (top != nullptr) top->on_any_stack_command_queued();
  }

  bool pop_like_queued() const {
    return std::any_of(queue.begin(), queue.end(), [](const StackCommand& c) {
      return c.kind == kPop || c.kind == kPopDownTo || c.kind == kPopAll;
    });
  }

  void remove_entry(Screen* screen) {
    auto it = std::find(stack.begin(), stack.end(), screen);
    if (it == stack.end()) return;
    stack.erase(it);
    owned.remove_if([screen](const std::shared_ptr<Screen>& p) { return p.get() == screen; });
  }

  // Takes the top entry off the stack with the owner reference that matches it.
  void remove_top() {
    Screen* top = stack.back();
    stack.pop_back();
    if (!owned.empty() && top != nullptr && owned.back().get() == top) owned.pop_back();
  }

  void append(const StackCommand& c) {
    stack.push_back(c.screen);
    if (c.owner) owned.push_back(c.owner);
  }

  void push(const StackCommand& c) {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      Screen* s = *it;
      if (s == nullptr) continue;
      // Read before the screen is disabled: a screen may delete itself as it is disabled.
      const bool modal = s->is_modal();
      s->deactivate_();
      s->disable_();
      if (!modal) break;
    }
    remove_entry(c.screen);
    append(c);
    owner_system->on_push_screen(c.screen);
    c.screen->enable_();
    c.screen->set_active_(true);
  }

  void modal_push(const StackCommand& c) {
    if (!stack.empty() && stack.back() != nullptr) stack.back()->disable_();
    remove_entry(c.screen);
    c.screen->set_modal_();
    append(c);
    owner_system->on_push_modal_screen(c.screen);
    c.screen->enable_();
    c.screen->set_active_(true);
  }

  // The top takes input again; it and the modal screens' base below it show again (a plain
  // push over modal screens put them all to rest, down to their base).
  void uncover_top() {
    if (stack.empty() || stack.back() == nullptr) return;
    stack.back()->enable_();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      Screen* s = *it;
      if (s == nullptr) continue;
      s->set_active_(true);
      if (!s->is_modal()) break;
    }
  }

  void pop() {
    while (!stack.empty()) {
      if (Screen* top = stack.back()) {
        top->deactivate_();
        top->disable_();
      }
      owner_system->on_pop_screen();
      remove_top();
      uncover_top();
      // Null entries (destroyed screens) uncovered by the pop go as well.
      if (stack.empty() || stack.back() != nullptr) break;
    }
  }

  void pop_all() {
    while (!stack.empty()) {
      if (Screen* top = stack.back()) {
        top->disable_();
        // A screen that deleted itself as it was disabled has left a null entry behind.
        if (stack.back() == top) top->deactivate_();
      }
      owner_system->on_pop_screen();
      remove_top();
    }
  }

  void pop_down_to(Screen* target) {
    if (stack.empty()) return;
    if (Screen* top = stack.back()) {
      top->deactivate_();
      top->disable_();
    }
    owner_system->on_pop_screen();
    remove_top();
    while (!stack.empty() && stack.back() != target) {
      if (Screen* top = stack.back()) top->deactivate_();
      owner_system->on_pop_screen();
      remove_top();
    }
    uncover_top();
  }

  // The topmost screen that is not modal: the one the modal screens above it stand over.
  Screen* base_screen() const {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
      if (*it != nullptr && !(*it)->is_modal()) return *it;
    return nullptr;
  }

  void execute(const StackCommand& c) {
    switch (c.kind) {
      case kPush: push(c); break;
      case kModalPush: modal_push(c); break;
      case kReserved: throw Exception("NOT IMPLEMENTED", ZOREL_HERE("screens::ScreenSystem::calculate"));
      case kPop: pop(); break;
      case kPopDownTo: pop_down_to(c.screen); break;
      case kPopAll: pop_all(); break;
      default: break;
    }
  }

  void execute_queue() {
    while (!queue.empty()) {
      if (!owner_system->can_process_commands()) return;
      std::vector<StackCommand> pass;
      pass.swap(queue);
      for (const StackCommand& c : pass) {
        execute(c);
        owner_system->on_command_done();
      }
    }
  }
};

ScreenSystem::ScreenSystem() : impl_(new Impl) { impl_->owner_system = this; }

ScreenSystem::~ScreenSystem() = default;

void ScreenSystem::release_owned_screens() { impl_->owned.clear(); }

void ScreenSystem::push_screen(Screen* screen) {
  before_push_screen(screen);
  impl_->queue_command(kPush, screen);
  impl_->notify_top_queued(true);
}

void ScreenSystem::push_modal_screen(Screen* screen) {
  before_push_modal_screen(screen);
  impl_->queue_command(kModalPush, screen);
  impl_->notify_top_queued(true);
}

void ScreenSystem::pop_screen() {
  std::vector<Screen*> future = future_stack_();
  if (!future.empty() && future.back() != nullptr) future.back()->on_pop_requested();
  before_pop_screen();
  impl_->queue_command(kPop, nullptr);
  impl_->notify_top_queued(true);
}

void ScreenSystem::pop_all_screens() {
  impl_->queue_command(kPopAll, nullptr);
  impl_->notify_top_queued(false);
}

void ScreenSystem::calculate() {
  ProfileScope scope("screens::ScreenSystem::calculate()");
  Screen* const base_before = impl_->base_screen();
  impl_->execute_queue();
  commands_pending_ = !impl_->queue.empty();
  // A change of the screen under the modal ones (the map, a town, the farm) frees what the
  // old screen held: a quiet moment to give that memory back rather than keep it resident for
  // the rest of the run. Not for modal screens coming and going (pop-ups, the pause): giving
  // memory back walks the whole heap.
  if (impl_->base_screen() != base_before) Nimb::GetImageHost()->ReleaseSpareMemory();
  on_frame();
  if (impl_->suspended) return;
  // A screen's calculation may change nothing on the stack (commands are queued), so the
  // entries stay put during the walk.
  for (size_t i = 0; i < impl_->stack.size(); ++i) {
    Screen* s = impl_->stack[i];
    if (s != nullptr && s->is_active()) s->on_calculate();
  }
}

Screen* ScreenSystem::top_screen() const { return impl_->stack.empty() ? nullptr : impl_->stack.back(); }

bool ScreenSystem::contains_screen(const Screen* screen) const {
  return std::find(impl_->stack.begin(), impl_->stack.end(), screen) != impl_->stack.end();
}

bool ScreenSystem::is_stack_empty() const { return impl_->stack.empty(); }
bool ScreenSystem::is_queue_empty() const { return impl_->queue.empty(); }
const std::vector<Screen*>& ScreenSystem::stack() const { return impl_->stack; }

void ScreenSystem::suspend() {
  impl_->suspended = true;
  if (Screen* top = top_screen()) top->disable_();
}

void ScreenSystem::resume() {
  impl_->suspended = false;
  if (Screen* top = top_screen()) top->enable_();
}

std::vector<Screen*> ScreenSystem::future_stack_() const {
  std::vector<Screen*> future = impl_->stack;
  for (const StackCommand& c : impl_->queue) {
    switch (c.kind) {
      case kPush:
      case kModalPush: future.push_back(c.screen); break;
      case kPop:
        if (!future.empty()) future.pop_back();
        break;
      case kPopAll: future.clear(); break;
      default: break;
    }
  }
  return future;
}

bool ScreenSystem::base_screen_will_change_() const {
  // A modal push leaves the base in place: a placeholder stands for its screen, which
  // counts as modal when a later pop removes it.
  struct Entry {
    Screen* screen;
    bool placeholder;
  };
  std::vector<Entry> copy;
  for (Screen* s : impl_->stack) copy.push_back(Entry{s, false});
  auto is_base = [](const Entry& e) { return !e.placeholder && e.screen != nullptr && !e.screen->is_modal(); };
  for (const StackCommand& c : impl_->queue) {
    switch (c.kind) {
      case kPush: return true;
      case kModalPush: copy.push_back(Entry{c.screen, true}); break;
      case kPop:
        if (copy.empty()) break;
        if (is_base(copy.back())) return true;
        copy.pop_back();
        break;
      case kPopAll:
        while (!copy.empty()) {
          if (is_base(copy.back())) return true;
          copy.pop_back();
        }
        break;
      default: break;
    }
  }
  return false;
}

void ScreenSystem::forget_screen_(Screen* screen) {
  // A queued push would otherwise put a dangling pointer on the stack.
  auto& queue = impl_->queue;
  queue.erase(std::remove_if(queue.begin(), queue.end(),
                             [screen](const StackCommand& c) {
                               return (c.kind == kPush || c.kind == kModalPush) && c.screen == screen;
                             }),
              queue.end());
  commands_pending_ = commands_pending_ && !queue.empty();
  auto& stack = impl_->stack;
  auto it = std::find(stack.begin(), stack.end(), screen);
  if (it == stack.end()) return;
  on_screen_destroyed_on_stack(screen);
  if (it + 1 == stack.end() && screen->is_active() && !impl_->pop_like_queued()) pop_screen();
  // pop_screen may not move entries, so the position found above still holds.
  *std::find(stack.begin(), stack.end(), screen) = nullptr;
}

}  // namespace screens
}  // namespace zorel
