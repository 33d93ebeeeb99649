#include "game/state/SaveFileGroup.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/io/IStream.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedContainers.h"
#include "platform/FileWrite.h"

namespace zorel {
namespace green_vale {

namespace {

constexpr int32_t journal_version = 0;
// A name in the journal takes at least its length word.
constexpr int64_t name_record_bytes = 4;

void remove_temps(const std::vector<GroupFile>& files, size_t count) {
  for (size_t i = 0; i < count; ++i) delete_file(platform::TempPathFor(files[i].path).c_str());
}

}  // namespace

bool stage_file_group(const std::string& journal, const std::vector<GroupFile>& files) {
  std::vector<std::string> bytes(files.size());
  for (size_t i = 0; i < files.size(); ++i)
    if (!object_file_bytes_for(journal, files[i].body, bytes[i])) return false;
  for (size_t i = 0; i < files.size(); ++i) {
    create_file_folders(files[i].path);
    if (platform::WriteTempFile(files[i].path, bytes[i].data(), bytes[i].size())) continue;
    log_write(io_error_log(), "Could not write '") << files[i].path << "'" << std::endl;
    remove_temps(files, i);
    return false;
  }
  const bool journaled = write_object_file(journal, [&files](io::OStream& out) {
    io::write_int32(out, journal_version);
    io::write_int32(out, static_cast<int32_t>(files.size()));
    for (const GroupFile& file : files) io::write_string(out, file.path);
  });
  if (!journaled) remove_temps(files, files.size());
  return journaled;
}

bool finish_file_group(const std::string& journal) {
  std::vector<std::string> paths;
  const ReadOutcome outcome = read_object_file(journal, [&paths](io::IStream& in) {
    int32_t version = 0;
    io::read_int32(in, version);
    const int32_t count = io::read_container_count(in, name_record_bytes);
    for (int32_t i = 0; i < count; ++i) {
      std::string path;
      in.read_string(path);
      paths.push_back(path);
    }
  });
  if (outcome == ReadOutcome::missing) return true;
  // The journal is put in place whole or not at all: one that cannot be read names nothing.
  bool finished = true;
  if (outcome == ReadOutcome::read) {
    for (const std::string& path : paths) {
      const std::string temp = platform::TempPathFor(path);
      if (file_exists(temp.c_str()) && !platform::PutTempInPlace(temp, path)) finished = false;
    }
  }
  if (finished) delete_file(journal.c_str());
  return finished;
}

bool write_file_group(const std::string& journal, const std::vector<GroupFile>& files) {
  return stage_file_group(journal, files) && finish_file_group(journal);
}

}  // namespace green_vale
}  // namespace zorel
