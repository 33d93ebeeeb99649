#pragma once
// How the profiles, the saved games, the slot index and the score tables reach the disk.
// A file is built whole in memory first, so that nothing that fails half-way touches the
// disk, then written through the program's one write path (a temporary file beside it,
// flushed and renamed over). A file that cannot be read is set aside under a new name,
// never deleted, and the player is told.
#include <functional>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace zorel {
namespace green_vale {

// Every bad or short read or write, and every object of an unknown class, throws.
constexpr unsigned save_stream_mask = io::badbit | io::failbit | io::skippedbit;

// Makes the missing folders of path, writes the stream header and what body writes, and puts
// the file in place. False, with the previous file untouched, when body throws or the file
// cannot be written.
bool write_object_file(const std::string& path, const std::function<void(io::OStream&)>& body);

// The same stream, kept in memory (tests, benchmarks and the size checks).
std::string object_file_bytes(const std::function<void(io::OStream&)>& body);
// The same into bytes; a body that throws is logged as not saving the file named and gives false.
bool object_file_bytes_for(const std::string& name, const std::function<void(io::OStream&)>& body,
                           std::string& bytes);

// Thrown by a record reader that meets a version newer than it knows: the file is left as it
// is, neither read nor set aside.
class NewerVersionError : public Exception {
 public:
  explicit NewerVersionError(const char* text) : Exception(text) {}
};

enum class ReadOutcome { read, missing, damaged, newer };

// Opens path as an object stream and lets body read it. missing: no file there; damaged:
// the file is there but the header or body failed (body's partial work is the caller's to
// drop); newer: body threw NewerVersionError.
ReadOutcome read_object_file(const std::string& path, const std::function<void(io::IStream&)>& body);
// The same over bytes in memory.
ReadOutcome read_object_bytes(const std::string& bytes, const std::function<void(io::IStream&)>& body);

// Moves a damaged file to the first free "<path>.bad", "<path>.bad2", ... and queues a notice
// for the player. The new name, or empty when it could not be moved (it then stays as it is).
std::string set_damaged_file_aside(const std::string& path);

// The notices for the player about damaged files, oldest first; taking them empties the list.
std::vector<std::string> take_save_notices();
void add_save_notice(const std::string& text);

}  // namespace green_vale
}  // namespace zorel
