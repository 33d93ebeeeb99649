// A window destroyed from outside: the X errors that name a window of ours gone close it once
// and are then ignored; every other error goes on to the handler that was in place before.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/XWindowLoss.h"

namespace {

using platform::ClassifyXError;
using platform::XErrorAction;

// After a loss, a BadWindow or BadDrawable on any id is a late request for the lost window.
TEST(XWindowLoss, OnlyBadWindowOrBadDrawableOnAWindowOfOursClosesIt) {
  const std::vector<uint64_t> ours = {0x200001, 0x20000a};
  const std::vector<uint64_t> none;
  const struct {
    const char* what;
    int code;
    uint64_t resource;
    std::vector<uint64_t> gone;
    XErrorAction action;
  } cases[] = {
      {"BadWindow on our window", 3, 0x20000a, none, XErrorAction::CloseWindow},
      {"BadDrawable on our window", 9, 0x200001, none, XErrorAction::CloseWindow},
      {"BadWindow on someone else's window", 3, 0x400001, none, XErrorAction::Forward},
      {"BadMatch on our window", 8, 0x20000a, none, XErrorAction::Forward},
      {"BadValue, no window", 2, 0, none, XErrorAction::Forward},
      {"any error on a window already gone", 8, 0x20000a, {0x20000a}, XErrorAction::Ignore},
      {"BadWindow again on a window already gone", 3, 0x20000a, {0x20000a}, XErrorAction::Ignore},
      {"the other window of ours, still there", 3, 0x200001, {0x20000a}, XErrorAction::CloseWindow},
      {"BadWindow on an id not ours after a loss", 3, 0x5b270c76, {0x20000a}, XErrorAction::Ignore},
      {"BadDrawable on an id not ours after a loss", 9, 0x400001, {0x20000a}, XErrorAction::Ignore},
      {"BadMatch on an id not ours after a loss", 8, 0x400001, {0x20000a}, XErrorAction::Forward},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyXError(c.code, c.resource, ours, c.gone), c.action) << c.what;
}

}  // namespace
