#pragma once
// The application's manifest manager (lumora::ResourceManager, over the engine's
// Nimb::ResourceManager; not the game's image cache green_vale::ResourceManager): loads a group one
// resource per call with counts for a loading screen's progress, and takes each image, font and
// sound from its localised data path (see make_data_path) when a file is there, so that files in
// the language's data folder replace the ones the manifest names.
//
// load_next runs on a loading thread while the main thread reads the counts, so the counts
// are atomic. The group and the place in it are the loading thread's own (see the engine's
// manager); the counts are the one step-by-step load a loading screen shows.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/res/ResourceManager.h"

namespace Nimb {
class MemoryImage;
}

namespace zorel {
namespace lumora {

class ResourceManager : public Nimb::ResourceManager {
 public:
  explicit ResourceManager(Nimb::ResourceHost* app);
  ~ResourceManager() override;

  // Starts the group: clears the error, and answers the group's number of resources.
  int start_loading(const std::string& group);
  // Loads one more resource of the group (true), or marks the group loaded when it is done
  // (false). An engine error raises "Can't load resources" followed by the engine's text.
  bool load_next();

  int loaded_count() const { return loaded_.load(); }
  int total_count() const { return total_.load(); }

  // The image at the path's localised data path, else at the path itself; owned by the
  // caller, null when neither loads.
  Nimb::MemoryImage* get_image(const std::string& path);

  // Loads the group on a thread of its own, one resource at a time, while the program goes
  // on (a group the player will need soon, not yet). Whoever loads the group (LoadResources)
  // waits for that thread first and then finds the group loaded, or loads what it left, so a
  // failure of the thread is met again and reported there. One group at a time: a second call
  // waits for the first. `then`, when given, runs on the same thread once the group is loaded
  // (not after a stop or a failure), so whoever loads the group finds that done too.
  void load_ahead(const std::string& group, std::function<void()> then = nullptr);
  // Asks the thread to stop after its current resource and waits for it.
  void stop_loading_ahead();
  bool LoadResources(const std::string& group) override;

 protected:
  bool DoLoadImage(ImageRes* res) override;
  bool DoLoadFont(FontRes* res) override;
  bool DoLoadSound(SoundRes* res) override;

 private:
  // Replaces the record's path by its localised data path when a file is there.
  static void prefer_data_path_(BaseRes* res);

  void join_ahead_();

  std::atomic<int> total_{0};
  std::atomic<int> loaded_{0};
  std::mutex ahead_lock_;  // guards the thread and its group
  std::thread ahead_;
  std::string ahead_group_;
  std::atomic<bool> ahead_stop_{false};
};

// With an extension (a "." after the last separator) the path itself, else path + ".*":
// true when a file (not a folder) on disk matches.
bool file_exists_any_extension(const std::string& path);
// True when the file opens for reading through the archive layer (or from disk without one).
bool file_can_be_opened(const std::string& path);

}  // namespace lumora
}  // namespace zorel
