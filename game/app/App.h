#pragma once
// The game's application (green_vale::App, over the maker's lumora::App): the game's identity, the
// custom cursor, the game's screen stack and the music player, the pause request raised when the
// window loses focus, and the callbacks run when the program shuts down. The program ends at the
// end of the tick in which the last screen went and nothing is queued.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/lumora/app/App.h"
#include "core/lumora/app/MusicPlayer.h"
#include "game/app/FarmScreenSystem.h"
#include "game/app/CursorManager.h"

namespace Nimb {
class MemoryImage;
}

namespace zorel {
namespace green_vale {

class App : public lumora::App {
 public:
  App();
  ~App() override;

  void InitHook() override;
  // The window Init makes is in the mode the player's options keep (read by then), so the
  // start makes one window and one display; a demo makes it as it was recorded.
  void PreDisplayHook() override;
  bool Is3DWishedAtStart() override;
  // Every window the application makes gets the game's icon.
  void MakeWindow() override;
  void ShutdownHook() override;
  void LostFocus() override;
  bool UpdateApp() override;
  // The game's own switches; the rest go to the engine.
  void HandleCmdLineParam(const std::string& name, const std::string& value) override;
  bool is_ready() override { return is_finished(); }
  lumora::ScreenSystem* get_screen_system() override { return &screens_; }

  // True when the screen stack and its command queue are both empty.
  bool is_finished() const;

  FarmScreenSystem& farm_screen_system() { return screens_; }
  CursorManager& get_cursor_drawer() { return cursor_; }
  lumora::MusicPlayer& get_music_player() { return music_; }
  // Switches the custom cursor as "options/@custom_cursor" says.
  void apply_custom_cursor();

  void set_pause_requested(bool requested) { pause_requested_ = requested; }
  bool is_pause_requested() const { return pause_requested_; }

  // The icon of the windows made from now on (and of the current one); null: the system's.
  void set_window_icon(std::unique_ptr<Nimb::MemoryImage> icon);

  // Callbacks run once each, in the order added, when the engine shuts down; a callback may
  // remove itself or others meanwhile. Ids start at 0.
  int add_shutdown_callback(std::function<void()> callback);
  void remove_shutdown_callback(int id);

 private:
  CursorManager cursor_;
  FarmScreenSystem screens_;
  lumora::MusicPlayer music_;
  bool pause_requested_ = false;
  bool looped_ = false;
  int next_callback_id_ = 0;
  std::map<int, std::function<void()>> shutdown_callbacks_;
  std::unique_ptr<Nimb::MemoryImage> icon_;
};

}  // namespace green_vale
}  // namespace zorel
