/*
 * Builds an object stream in memory from a body callback, puts the finished bytes on the disk, and
 * reads such streams back with failures turned into a ReadOutcome. Both readers check the stream
 * header first and then share read_stream, which sorts what the body throws into newer or damaged.
 * A damaged file is not moved by reading it: set_damaged_file_aside is a separate call. Notices
 * for the player wait in one list in memory until take_save_notices hands them over.
 */
#include "game/state/SaveFiles.h"

#include <sstream>

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/Profiler.h"
#include "core/io/FileStream.h"
#include "platform/FileWrite.h"

namespace zorel {
namespace green_vale {

namespace {

// The list is built at the first call, so it exists however early a notice is added.
std::vector<std::string>& notices() {
  static std::vector<std::string> list;
  return list;
}

}  // namespace

std::string object_file_bytes(const std::function<void(io::OStream&)>& body) {
  std::stringbuf buffer(std::ios_base::out | std::ios_base::binary);
  io::OStream out(&buffer);
  // Set before open_stream, so a failure while the header is written throws too.
  out.set_state_and_mask(0, save_stream_mask);
  out.open_stream();
  body(out);
  return buffer.str();
}

bool object_file_bytes_for(const std::string& name, const std::function<void(io::OStream&)>& body,
                           std::string& bytes) {
  try {
    // When body throws, the assignment never runs and bytes keeps what it held.
    bytes = object_file_bytes(body);
    return true;
  } catch (const std::exception& error) {
    log_write(io_error_log(), "Not saved, '") << name << "': " << error.what() << std::endl;
  } catch (...) {
    log_write(io_error_log(), "Not saved, '") << name << "'" << std::endl;
  }
  return false;
}

bool write_object_file(const std::string& path, const std::function<void(io::OStream&)>& body) {
  std::string bytes;
  {
    // The inner block ends this scope before the next begins, so building and writing are timed
    // apart.
    ProfileScope scope("write_object_file: the bytes");
    if (!object_file_bytes_for(path, body, bytes)) return false;
  }
  ProfileScope scope("write_object_file: onto the disk");
  // Folders are made only once the bytes exist: a body that throws leaves no new folders behind.
  create_file_folders(path);
  if (platform::WriteFileReplacing(path, bytes.data(), bytes.size())) return true;
  log_write(io_error_log(), "Could not write '") << path << "'" << std::endl;
  return false;
}

namespace {

// The header has been read; the body follows.
ReadOutcome read_stream(io::IStream& in, const std::string& name, const std::function<void(io::IStream&)>& body) {
  try {
    body(in);
    return ReadOutcome::read;
  } catch (const NewerVersionError& error) {
    // Caught ahead of the general handlers, which would report a newer file as damaged.
    log_write(io_error_log(), "Not read, '") << name << "': " << error.what() << std::endl;
    return ReadOutcome::newer;
  } catch (const std::exception& error) {
    log_write(io_error_log(), "Could not read '") << name << "': " << error.what() << std::endl;
  } catch (...) {
    log_write(io_error_log(), "Could not read '") << name << "'" << std::endl;
  }
  return ReadOutcome::damaged;
}

}  // namespace

ReadOutcome read_object_file(const std::string& path, const std::function<void(io::IStream&)>& body) {
  if (!file_exists(path.c_str())) return ReadOutcome::missing;
  try {
    io::IFStream in(path.c_str(), open_mode::in, 0);
    // Every file of the profiles begins with the stream header: one without it is damaged.
    if (!in.good() || in.header_size() == 0) return ReadOutcome::damaged;
    // The constructor has already read the header, so the mask serves the body's reads; passing
    // in.state() keeps the state the opening left.
    in.set_state_and_mask(in.state(), save_stream_mask);
    // The header is read by the stream's opening; the body follows.
    return read_stream(in, path, body);
  } catch (...) {
  }
  // Reached when opening the stream or setting its mask throws; what body throws is turned into an
  // outcome by read_stream.
  return ReadOutcome::damaged;
}

ReadOutcome read_object_bytes(const std::string& bytes, const std::function<void(io::IStream&)>& body) {
  std::stringbuf buffer(bytes, std::ios_base::in | std::ios_base::binary);
  io::IStream in(&buffer);
  try {
    in.set_state_and_mask(0, save_stream_mask);
    in.open_stream();
  } catch (...) {
    return ReadOutcome::damaged;
  }
  if (in.header_size() == 0) return ReadOutcome::damaged;
  return read_stream(in, "(memory)", body);
}

std::string set_damaged_file_aside(const std::string& path) {
  const std::string aside = platform::SetFileAside(platform::WriteTargetPath(path));
  if (aside.empty()) {
    log_write(io_error_log(), "Damaged file left in place: '") << path << "'" << std::endl;
    add_save_notice("The file \"" + path + "\" is damaged and could not be read.");
  } else {
    log_write(io_error_log(), "Damaged file set aside: '") << path << "' is now '" << aside << "'" << std::endl;
    add_save_notice("The file \"" + path + "\" is damaged and could not be read; it was kept as \"" + aside + "\".");
  }
  return aside;
}

std::vector<std::string> take_save_notices() {
  std::vector<std::string> taken;
  // The swap with an empty vector hands over the notices and clears the list in one step.
  taken.swap(notices());
  return taken;
}

void add_save_notice(const std::string& text) { notices().push_back(text); }

}  // namespace green_vale
}  // namespace zorel
