#include "game/app/GreenValeApp.h"

#include "core/lumora/app/PathManager.h"
#include "core/lumora/app/ResourceManager.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "game/app/StartScreen.h"

namespace zorel {
namespace green_vale {

namespace {
constexpr char resource_manifest[] = "xml/resource.xml";
}

GreenValeApp::GreenValeApp() {
  mCompanyName = "Zorel57";
  mProductName = "Green Vale";
  mTitle = L"Green Vale";
  mRegKey = "Zorel57\\GreenVale";
  mWidth = 800;
  mHeight = 600;
  // The files the game writes (configuration, decoded sounds) go to its own folder.
  lumora::set_path_postfix("Zorel57/Green Vale");
  set_language_properties_path("xml/properties_en.xml");
}

GreenValeApp::~GreenValeApp() {
  start_.reset();
  screens_.reset();
}

void GreenValeApp::InitHook() {
  // The skins read the manifest when they exist; until then the game reads it itself.
  if (lumora::file_can_be_opened(resource_manifest)) resource_manager()->ParseResourcesFile(resource_manifest);
  screens_ = std::make_unique<lumora::ScreenSystem>(mWidgetManager);
  start_ = std::make_unique<StartScreen>(screens_.get(), mWidgetManager, resource_manager(), mWidth, mHeight);
  screens_->push_screen(start_.get());
}

bool GreenValeApp::is_ready() { return !screens_ || (screens_->is_stack_empty() && screens_->is_queue_empty()); }

}  // namespace green_vale
}  // namespace zorel
