#pragma once
// The maker's application as the tests run it: an 800 x 600 window, no sound needed, the
// test's own clock and key store, the working folder left as the test's, and the named
// registry key, product and configuration.
#include <string>

#include "core/lumora/app/App.h"
#include "engine/app/app_fixture.h"

namespace lumoratest {

class TestAppBase : public gvtest::TestAppParts, public zorel::lumora::App {
 public:
  TestAppBase(const std::string& store_path, const std::string& reg_key, const std::string& product,
              const std::string& config)
      : gvtest::TestAppParts(store_path) {
    SetClock(&clock);
    SetRegistryStore(&store);
    mRegKey = reg_key;
    mProductName = product;
    mWidth = 800;
    mHeight = 600;
    mNoSoundNeeded = true;
    // The working folder stays the test's temporary one.
    mChangeDirTo.clear();
    set_config_name(config);
  }
};

}  // namespace lumoratest
