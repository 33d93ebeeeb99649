#pragma once
// Files that must change together, such as the player's profile and the autosave of the same
// moment: a program stopped at any moment leaves either every file as it was or, once the
// group is finished at the next start, every file new. Each file goes whole to its temporary
// file beside it; then a journal naming them, with each one's size and check, is put in
// place: the group is decided. None of that waits for the disk, which may take a good part of
// a second when it is busy, so the moment between a save's start and its decision is short.
// Then the temporary files and the journal are synced to the disk, each file is put in place
// and the journal removed. A journal found later marks a decided group: finish_file_group puts
// its files in place before any of them is read, unless the machine stopped before they
// reached the disk (a temporary file is not what the journal says): then every file stays as
// it was.
#include <functional>
#include <string>
#include <vector>

#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace zorel {
namespace green_vale {

struct GroupFile {
  std::string path;
  std::function<void(io::OStream&)> body;  // writes the object stream after its header
};

// Stages the group (every temporary file, then the journal), syncs it and finishes it. False,
// with every file as it was, when a body throws or a temporary file or the journal cannot be
// written or synced; true when every file holds its new contents.
bool write_file_group(const std::string& journal, const std::vector<GroupFile>& files);

// The first step of write_file_group: the temporary files, then the journal, none waiting for
// the disk. After it the group is decided: finish_file_group completes it, now or at the next
// start.
bool stage_file_group(const std::string& journal, const std::vector<GroupFile>& files);

// The second step: the staged temporary files and the journal synced to the disk, before any
// file is replaced. False when the disk reports a failure: the group is then dropped (the
// journal and the temporary files removed), every file as it was.
bool sync_file_group(const std::string& journal, const std::vector<GroupFile>& files);

// Puts in place every file the journal names whose temporary file is there, then removes the
// journal; when a temporary file is not the size and check the journal gives it, removes them
// all instead. Nothing to do without a journal; a temporary file left without one (a group
// stopped before its journal) is never put in place. False when a file could not be put in
// place, or the journal is of a newer version: the journal then stays.
bool finish_file_group(const std::string& journal);

// A file the journal names: its path and, from version 1, the size and CRC-32 its temporary
// file must have.
struct JournalRecord {
  std::string path;
  bool checked = false;  // a version 0 record has no size and check
  uint64_t size = 0;
  uint32_t crc = 0;
};

// The journal's records after the object stream's header; throws as the stream's readers do
// on a damaged journal, and NewerVersionError on one of a newer version.
void read_journal(io::IStream& in, std::vector<JournalRecord>& records);

}  // namespace green_vale
}  // namespace zorel
