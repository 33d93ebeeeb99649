#include "game/state/SaveFileGroup.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/io/IStream.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedContainers.h"
#include "platform/Crc32.h"
#include "platform/FileWrite.h"

namespace zorel {
namespace green_vale {

namespace {

// 0: the names alone (their files were on the disk before the journal); 1: each name with the
// size and CRC-32 of its temporary file, written before the files reached the disk.
constexpr int32_t journal_version = 1;
// A record of the journal takes at least its name's length word, and in version 1 the size
// (two words) and the check.
constexpr int64_t record_bytes[] = {4, 16};

void remove_temps(const std::vector<GroupFile>& files, size_t count) {
  for (size_t i = 0; i < count; ++i) delete_file(platform::TempPathFor(files[i].path).c_str());
}

// Drops a decided group whose files could not be synced: no file was replaced yet.
bool drop_group(const std::string& journal, const std::vector<GroupFile>& files) {
  delete_file(platform::WriteTargetPath(journal).c_str());
  remove_temps(files, files.size());
  log_write(io_error_log(), "Could not write '") << journal << "' to the disk" << std::endl;
  return false;
}

}  // namespace

bool stage_file_group(const std::string& journal, const std::vector<GroupFile>& files) {
  std::vector<std::string> bytes(files.size());
  for (size_t i = 0; i < files.size(); ++i)
    if (!object_file_bytes_for(journal, files[i].body, bytes[i])) return false;
  // Nothing here waits for the disk: the group is decided as soon as its files are written,
  // and a program killed from then on, however busy the disk, finishes it at the next start.
  for (size_t i = 0; i < files.size(); ++i) {
    create_file_folders(files[i].path);
    if (platform::WriteTempFile(files[i].path, bytes[i].data(), bytes[i].size(), platform::DiskWait::Later)) continue;
    log_write(io_error_log(), "Could not write '") << files[i].path << "'" << std::endl;
    remove_temps(files, i);
    return false;
  }
  std::string journal_bytes;
  const bool journaled =
      object_file_bytes_for(
          journal,
          [&files, &bytes](io::OStream& out) {
            io::write_int32(out, journal_version);
            io::write_int32(out, static_cast<int32_t>(files.size()));
            for (size_t i = 0; i < files.size(); ++i) {
              io::write_string(out, files[i].path);
              const uint64_t size = bytes[i].size();
              io::write_int32(out, static_cast<uint32_t>(size));
              io::write_int32(out, static_cast<uint32_t>(size >> 32));
              io::write_int32(out, platform::Crc32(bytes[i].data(), bytes[i].size()));
            }
          },
          journal_bytes) &&
      platform::WriteTempFile(journal, journal_bytes.data(), journal_bytes.size(), platform::DiskWait::Later) &&
      platform::PutTempInPlace(platform::TempPathFor(journal), journal, platform::DiskWait::Later);
  if (!journaled) remove_temps(files, files.size());
  return journaled;
}

bool sync_file_group(const std::string& journal, const std::vector<GroupFile>& files) {
  for (const GroupFile& file : files)
    if (!platform::SyncFile(platform::TempPathFor(file.path), false)) return drop_group(journal, files);
  if (!platform::SyncFile(platform::WriteTargetPath(journal), true)) return drop_group(journal, files);
  return true;
}

void read_journal(io::IStream& in, std::vector<JournalRecord>& records) {
  int32_t version = 0;
  io::read_int32(in, version);
  if (version < 0 || version > journal_version) throw NewerVersionError("a newer journal of saved files");
  const int32_t count = io::read_container_count(in, record_bytes[version]);
  for (int32_t i = 0; i < count; ++i) {
    JournalRecord record;
    in.read_string(record.path);
    if (version >= 1) {
      uint32_t low = 0, high = 0;
      io::read_int32(in, low);
      io::read_int32(in, high);
      io::read_int32(in, record.crc);
      record.size = (static_cast<uint64_t>(high) << 32) | low;
      record.checked = true;
    }
    records.push_back(record);
  }
}

bool finish_file_group(const std::string& journal) {
  std::vector<JournalRecord> records;
  const ReadOutcome outcome = read_object_file(journal, [&records](io::IStream& in) { read_journal(in, records); });
  if (outcome == ReadOutcome::missing) return true;
  // Left as it is for the version that wrote it, with the files it names.
  if (outcome == ReadOutcome::newer) return false;
  // The journal is put in place whole or not at all: one that cannot be read names nothing.
  // A temporary file that is not what the journal says (the machine stopped before the group
  // reached the disk) drops the group whole: no file of it has been replaced yet.
  bool whole = outcome == ReadOutcome::read;
  for (const JournalRecord& record : records) {
    const std::string temp = platform::TempPathFor(record.path);
    if (record.checked && file_exists(temp.c_str()) && !platform::FileHolds(temp, record.size, record.crc))
      whole = false;
  }
  if (outcome == ReadOutcome::read && !whole)
    log_write(io_error_log(), "The save staged by '")
        << journal << "' never reached the disk whole: its files stay as they were" << std::endl;
  bool finished = true;
  for (const JournalRecord& record : records) {
    const std::string temp = platform::TempPathFor(record.path);
    if (!file_exists(temp.c_str())) continue;
    if (!whole)
      delete_file(temp.c_str());
    else if (!platform::PutTempInPlace(temp, record.path))
      finished = false;
  }
  if (finished) delete_file(journal.c_str());
  return finished;
}

bool write_file_group(const std::string& journal, const std::vector<GroupFile>& files) {
  return stage_file_group(journal, files) && sync_file_group(journal, files) && finish_file_group(journal);
}

}  // namespace green_vale
}  // namespace zorel
