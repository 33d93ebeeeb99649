#pragma once
// Files that must change together, such as the player's profile and the autosave of the same
// moment: a program stopped at any moment leaves either every file as it was or, once the
// group is finished at the next start, every file new. Each file goes whole to its temporary
// file beside it; then a journal naming them is written; then each is put in place and the
// journal removed. A journal found later marks a group whose temporary files were all
// written: finish_file_group puts them in place before any of the files is read.
#include <functional>
#include <string>
#include <vector>

#include "core/io/OStream.h"

namespace zorel {
namespace green_vale {

struct GroupFile {
  std::string path;
  std::function<void(io::OStream&)> body;  // writes the object stream after its header
};

// Stages the group (every temporary file, then the journal) and finishes it. False, with
// every file as it was, when a body throws or a temporary file or the journal cannot be
// written; true when every file holds its new contents.
bool write_file_group(const std::string& journal, const std::vector<GroupFile>& files);

// The first half of write_file_group: the temporary files, then the journal. After it the
// group is decided: finish_file_group completes it, now or at the next start.
bool stage_file_group(const std::string& journal, const std::vector<GroupFile>& files);

// Puts in place every file the journal names whose temporary file is there, then removes the
// journal. Nothing to do without a journal; a temporary file left without one (a group
// stopped before its journal) is never put in place. False when a file could not be put in
// place: the journal then stays for the next try.
bool finish_file_group(const std::string& journal);

}  // namespace green_vale
}  // namespace zorel
