#pragma once
// What the two music libraries' function tables share: one instance per process, the
// library opened by file name from the audio library folder, its functions looked up by
// name with the first missing one reported, and its mixer attached to the audio output.
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/AudioHost.h"
#include "platform/AudioHostAbi.h"
#include "platform/SharedLibrary.h"

namespace platform {
class AudioOutput;
}

namespace Nimb {

// The base of each library's function table.
class MusicLibrary {
 public:
  MusicLibrary(const MusicLibrary&) = delete;
  MusicLibrary& operator=(const MusicLibrary&) = delete;

 protected:
  MusicLibrary() = default;
  // The library's mixer leaves the output before the library is unloaded.
  ~MusicLibrary();

  // Opens fileName from the audio library folder; a failure is reported as
  // "Can't find <fileName><separator>(<reason>)".
  bool Open(AudioHost& host, const char* fileName, const char* separator);
  // Connects the library's mixer to the shared output. Without an output (or the
  // connection functions) the library still works, silently.
  void AttachOutput();

  // The instance shared by everyone holding a reference; load() makes it on the first
  // reference (or returns null, the problem logged) and again after the last one is gone.
  template <class Table, class Load>
  static std::shared_ptr<Table> Shared(Load load) {
    static std::mutex mutex;
    static std::weak_ptr<Table> instance;
    std::lock_guard<std::mutex> lock(mutex);
    if (std::shared_ptr<Table> existing = instance.lock()) return existing;
    std::shared_ptr<Table> made = load();
    if (made) instance = made;
    return made;
  }

  platform::SharedLibrary library_;

 private:
  GvAudioDetachFunction detach_ = nullptr;
  std::shared_ptr<platform::AudioOutput> output_;
};

// Fills a function table by name. After the first missing required function nothing more
// is looked up, and that one is reported: "<name> function not found in <file>", the name
// in double quotes where the library's report quotes it.
class FunctionLookup {
 public:
  FunctionLookup(platform::SharedLibrary& library, AudioHost& host, const char* fileName, bool quoteNames)
      : library_(library), host_(host), fileName_(fileName), quoteNames_(quoteNames) {}

  template <typename F>
  FunctionLookup& Required(const char* name, F& slot) {
    if (!ok_) return *this;
    slot = library_.Function<F>(name);
    if (!slot) Missing(name);
    return *this;
  }
  // Only that it exists (a function the table does not keep).
  FunctionLookup& Required(const char* name) {
    if (ok_ && !library_.Symbol(name)) Missing(name);
    return *this;
  }
  bool ok() const { return ok_; }

 private:
  void Missing(const char* name);

  platform::SharedLibrary& library_;
  AudioHost& host_;
  const char* fileName_;
  bool quoteNames_;
  bool ok_ = true;
};

}  // namespace Nimb
