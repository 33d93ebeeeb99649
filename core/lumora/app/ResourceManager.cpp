/*
 * Loads resource groups either step by step, with start_loading and then load_next until it
 * returns false, or ahead of need on one background thread. The lock guards that thread and its
 * group name, and LoadResources waits for the thread when it wants the same group. Images, fonts
 * and sounds are switched to their localised file, if there is one, just before the engine loads
 * them.
 */
#include "core/lumora/app/ResourceManager.h"

#include "core/Exception.h"
#include "core/Profiler.h"
#include "core/lumora/skins/DataPath.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/base/FolderIndex.h"
#include "engine/base/PakInterfaceBase.h"
#include "engine/res/ResourceHost.h"

namespace zorel {
namespace lumora {

ResourceManager::ResourceManager(Nimb::ResourceHost* app) : Nimb::ResourceManager(app) {}

// The thread uses this object, so it has to be joined before the members and the base class go.
ResourceManager::~ResourceManager() { stop_loading_ahead(); }

void ResourceManager::load_ahead(const std::string& group, std::function<void()> then) {
  std::lock_guard<std::mutex> hold(ahead_lock_);
  // Waits for an earlier load to end; the stop flag may be lowered only afterwards, or that thread
  // could miss its stop.
  join_ahead_();
  if (HasLoadedGroup(group)) return;
  ahead_stop_ = false;
  ahead_group_ = group;
  // The callback runs on this thread, before it ends. It must not call load_ahead or
  // stop_loading_ahead, nor LoadResources for this group, since those would join the thread from
  // within itself.
  ahead_ = std::thread([this, group, then = std::move(then)] {
    ProfileScope scope("ResourceManager::load_ahead");
    StartLoadResources(group);
    while (!ahead_stop_ && LoadNextResource()) {
    }
    // A stopped or failed load leaves the group unmarked: its loader does the rest.
    if (ahead_stop_ || !GetLoadingError().empty()) return;
    MarkGroupLoaded(group);
    if (then) then();
  });
}

void ResourceManager::stop_loading_ahead() {
  // Raised before the lock is taken: another caller may hold the lock while joining, and the flag
  // lets that load end early.
  ahead_stop_ = true;
  std::lock_guard<std::mutex> hold(ahead_lock_);
  join_ahead_();
}

// Callers hold ahead_lock_. Clearing the name means later LoadResources calls no longer wait for
// this group.
void ResourceManager::join_ahead_() {
  if (ahead_.joinable()) ahead_.join();
  ahead_group_.clear();
}

bool ResourceManager::LoadResources(const std::string& group) {
  {
    std::lock_guard<std::mutex> hold(ahead_lock_);
    if (ahead_group_ == group) join_ahead_();
  }
  return Nimb::ResourceManager::LoadResources(group);
}

int ResourceManager::start_loading(const std::string& group) {
  StartLoadResources(group);  // clears the error text and flag
  loaded_ = 0;
  total_ = GetNumResources(group);
  return total_;
}

bool ResourceManager::load_next() {
  ProfileScope scope("ResourceManager::load_next()");
  // False means either the end of the group or a failure; the error text tells them apart. Only a
  // group that ended without one is marked as loaded, while a failure throws.
  if (LoadNextResource()) {
    ++loaded_;
    return true;
  }
  // The failure is the one kept with this thread's load: the manager's own error text may have
  // been cleared meanwhile by a group loaded on another thread.
  const std::string failure = GetLoadingError();
  if (!failure.empty()) {
    const std::string message = "Can't load resources" + failure;
    throw_runtime_error(ZOREL_HERE("zorel::lumora::ResourceManager::load_next"), message.c_str());
  }
  MarkGroupLoaded(GetLoadingGroup());
  return false;
}

Nimb::MemoryImage* ResourceManager::get_image(const std::string& path) {
  return load_localised_first(path, [this](const std::string& p) { return mApp->GetImage(p, true); });
}

// Changes the resource's own path, which the engine's loader then reads; with no localised file
// the path stays as it was.
void ResourceManager::prefer_data_path_(BaseRes* res) {
  const std::string candidate = make_data_path(res->mPath);
  if (file_exists_any_extension(candidate) || file_can_be_opened(candidate)) res->mPath = candidate;
}

bool ResourceManager::DoLoadImage(ImageRes* res) {
  prefer_data_path_(res);
  return Nimb::ResourceManager::DoLoadImage(res);
}

bool ResourceManager::DoLoadFont(FontRes* res) {
  prefer_data_path_(res);
  return Nimb::ResourceManager::DoLoadFont(res);
}

bool ResourceManager::DoLoadSound(SoundRes* res) {
  prefer_data_path_(res);
  return Nimb::ResourceManager::DoLoadSound(res);
}

bool file_exists_any_extension(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  // A dot counts only after the last separator: "data/v1.2/logo" has no extension and is looked up
  // as "data/v1.2/logo.*".
  const bool has_extension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
  // The folder's kept listing answers, not a fresh read of the folder per name.
  return Nimb::FolderIndex::Of(path).HasOnDisk(has_extension ? path : path + ".*");
}

bool file_can_be_opened(const std::string& path) {
  // The listing is asked first, so a name it lacks costs no attempt to open a file.
  if (!Nimb::FolderIndex::Of(path).Has(path)) return false;
  Nimb::PFILE* file = Nimb::p_fopen(path.c_str(), "r");
  if (!file) return false;
  Nimb::p_fclose(file);
  return true;
}

}  // namespace lumora
}  // namespace zorel
