#include "game/app/App.h"

#include "engine/swrender/DDInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "platform/WinMessages.h"
#include "platform/Window.h"
#include "engine/res/PakInterface.h"
#include "core/lumora/app/PathManager.h"
#include "game/app/DataPaths.h"
#include "game/app/Options.h"
#include "game/app/StartupClock.h"

namespace zorel {
namespace green_vale {

App::App() : screens_(mWidgetManager, resource_manager(), &cursor_) {
  mCompanyName = "Zorel57";
  mProductName = "GreenValeGrand";
  mProductVersion = "1.76";
  mTitle = L"GreenValeGrand";
  mRegKey = mCompanyName + "\\" + mProductName;
  mVSyncUpdates = true;
  mIs3DPreferred = true;
  set_config_name("config");
  set_profiles_publisher(publisher_folder());
  lumora::set_path_postfix(mCompanyName + "/" + mProductName + "/" + publisher_folder());
}

App::~App() {
  shutdown_callbacks_.clear();
  // Images belong to the application: this one goes while it still exists.
  icon_.reset();
}

void App::MakeWindow() {
  lumora::App::MakeWindow();
  if (icon_ != nullptr && icon_->GetBits() != nullptr) {
    platform::SetWindowIconPixels(GetMainWindow(), icon_->GetBits(), icon_->GetWidth(), icon_->GetHeight());
  }
}

void App::set_window_icon(std::unique_ptr<Nimb::MemoryImage> icon) {
  icon_ = std::move(icon);
  if (icon_ != nullptr && icon_->GetBits() != nullptr && GetMainWindow() != platform::kNoWindow) {
    platform::SetWindowIconPixels(GetMainWindow(), icon_->GetBits(), icon_->GetWidth(), icon_->GetHeight());
  }
}

bool App::Is3DWishedAtStart() {
  // A demo makes the displays its recording made; any other start takes the player's option.
  if (mRecordingDemoBuffer || mPlayingDemoBuffer) return mIs3DPreferred;
  return acceleration_option();
}

void App::PreDisplayHook() {
  if (mRecordingDemoBuffer || mPlayingDemoBuffer) return;
  mIsWindowed = !full_screen_option();
  // The display is made in the mode the player chose: one who plays without 3-D gets no 3-D
  // device made at start only for the options to drop it again.
  mIs3DPreferred = Is3DWishedAtStart();
}

void App::InitHook() {
  // The XML archive is named relative to the game's folder, which the engine has made the
  // working folder by now. Without it the XML files are read from the disk.
  if (Nimb::PakInterface* pak = Nimb::GetProcessPakInterface()) pak->AddPakFile("xml.pak");
}

void App::HandleCmdLineParam(const std::string& name, const std::string& value) {
  if (name == startup_clock_switch) {
    set_startup_clock_printed(true);
    return;
  }
  lumora::App::HandleCmdLineParam(name, value);
}

void App::ShutdownHook() {
  // A copy, so that a callback that removes itself or another does not disturb the pass.
  const std::map<int, std::function<void()>> callbacks = shutdown_callbacks_;
  for (const auto& entry : callbacks) entry.second();
}

void App::LostFocus() { pause_requested_ = true; }


bool App::UpdateApp() {
  // The engine shows the window as its main loop starts: the start-up figure counts from the
  // loop's first pass.
  if (!looped_) mark_window_opened();
  looped_ = true;
  music_.update();
  return lumora::App::UpdateApp();
}

bool App::is_finished() const { return screens_.is_stack_empty() && screens_.is_queue_empty(); }

void App::apply_custom_cursor() { cursor_.enable(custom_cursor_option()); }

int App::add_shutdown_callback(std::function<void()> callback) {
  const int id = next_callback_id_++;
  shutdown_callbacks_[id] = std::move(callback);
  return id;
}

void App::remove_shutdown_callback(int id) { shutdown_callbacks_.erase(id); }

}  // namespace green_vale
}  // namespace zorel
