#include "game/app/XmlPatches.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "core/Log.h"
#include "core/TextConvert.h"
#include "core/lumora/xml/Document.h"
#include "engine/base/XMLParser.h"
#include "engine/res/PakInterface.h"

namespace zorel {
namespace green_vale {

namespace {

struct FolderEntry {
  std::string name;
  bool is_folder = false;
  bool operator<(const FolderEntry& o) const { return name < o.name; }
  bool operator==(const FolderEntry& o) const { return name == o.name && is_folder == o.is_folder; }
};

// The folder's entries on disk and in mounted archives, in name order, each once (a file
// both in an archive and on disk is listed once).
std::vector<FolderEntry> list_folder(const std::string& folder) {
  std::vector<FolderEntry> entries;
  Nimb::PakInterface* pak = Nimb::GetProcessPakInterface();
  if (pak == nullptr) return entries;
  Nimb::PakFindFileData data;
  Nimb::PakFindHandle handle = pak->FindFirstFile((folder + "\\*.*").c_str(), &data);
  if (handle == Nimb::InvalidFindHandle()) return entries;
  do {
    const std::string name = data.cFileName;
    if (name.empty() || name == "." || name == "..") continue;
    entries.push_back({name, (data.dwFileAttributes & Nimb::kFileAttributeDirectory) != 0});
  } while (pak->FindNextFile(handle, &data));
  pak->FindClose(handle);
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  return entries;
}

std::string trimmed_lower(std::string text) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) text.pop_back();
  size_t start = 0;
  while (start < text.size() && blank(static_cast<unsigned char>(text[start]))) ++start;
  text.erase(0, start);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// From the last "." of the file name to its end, lower-cased and trimmed.
std::string extension_of(const std::string& file_name) {
  const size_t dot = file_name.rfind('.');
  if (dot == std::string::npos) return std::string();
  return trimmed_lower(file_name.substr(dot));
}

std::string after_last_separator(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string without_first_component(const std::string& path) {
  const size_t cut = path.find_first_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(cut + 1);
}

std::string backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// Enters a path under its key, the path below its root; a path already listed is not
// entered again, so a file can never become a patch of itself.
void add_patch_path(PatchMap& patches, const std::string& relative_path) {
  const std::string path = backslashed(relative_path);
  const std::string key = without_first_component(path);
  if (key.empty()) return;
  std::vector<std::string>& paths = patches[key];
  if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
}

bool is_svn_folder(const std::string& name) { return name.find(".svn") != std::string::npos; }

}  // namespace

void collect_xml_patches(const std::string& folder, const std::string& base, PatchMap& patches) {
  const std::string prefix = backslashed(base) + "\\";
  for (const FolderEntry& entry : list_folder(folder)) {
    const std::string path = backslashed(folder) + "\\" + entry.name;
    if (entry.is_folder) {
      if (!is_svn_folder(entry.name)) collect_xml_patches(path, base, patches);
      continue;
    }
    if (extension_of(entry.name) != ".xml") continue;
    std::string relative = path;
    if (!base.empty() && relative.compare(0, prefix.size(), prefix) == 0) relative.erase(0, prefix.size());
    add_patch_path(patches, relative);
  }
}

bool list_pak_xml_files(const std::string& archive, PatchMap& patches) {
  Nimb::PakInterface own;  // private: the process layer stays as it is
  if (!own.AddPakFile(archive)) return false;
  const std::string self = trimmed_lower(after_last_separator(archive));
  for (const auto& entry : own.GetPakRecordMap()) {
    const std::string& stored = entry.second.mFileName;
    if (entry.second.mStartPos == 0 && trimmed_lower(stored) == self) continue;  // the archive itself
    if (extension_of(after_last_separator(stored)) != ".xml") continue;
    add_patch_path(patches, without_first_component(backslashed(stored)));
  }
  return true;
}

std::string read_pak_version(const std::string& archive) {
  Nimb::PakInterface own;
  if (!own.AddPakFile(archive)) return std::string();
  const std::string self = trimmed_lower(after_last_separator(archive));
  for (const auto& entry : own.GetPakRecordMap()) {
    const std::string& stored = entry.second.mFileName;
    if (entry.second.mStartPos == 0 && trimmed_lower(stored) == self) continue;
    if (trimmed_lower(after_last_separator(stored)) == "version.dat") return stored;
  }
  return std::string();
}

namespace {

// "version/@ver" of the parser's document: "" when the first element is another one or has
// no such attribute, "99999" when the text holds no element.
std::string version_of(Nimb::XMLParser& parser) {
  Nimb::XMLElement element;
  while (parser.NextElement(&element)) {
    if (element.type != Nimb::XMLElement::Start) continue;
    // The first element is the document's root: "version" or something else.
    if (element.value != L"version") return std::string();
    auto found = element.attributes.find(L"ver");
    return found == element.attributes.end() ? std::string() : narrow(found->second);
  }
  return "99999";
}

// A version file larger than a version file can be is refused, named in the warning, and
// judged as no version of this game.
void refuse_version_file(const std::string& name) {
  log_write(default_warning_log(), "'") << name << "' is larger than a version file can be (" << max_version_file_bytes
                                        << " bytes); it is not read" << std::endl;
}

}  // namespace

std::string read_version(const std::string& path) {
  Nimb::XMLParser parser;
  if (path.empty() || !parser.OpenFile(path, max_version_file_bytes)) {
    if (!path.empty() && parser.GetErrorText().rfind(L"File too large", 0) == 0) refuse_version_file(path);
    return "99999";
  }
  return version_of(parser);
}

std::string version_from_xml(const void* data, size_t size) {
  Nimb::XMLParser parser;
  if (data == nullptr || !parser.OpenMemory(data, size, "version.dat")) return "99999";
  return version_of(parser);
}

std::string read_archive_version(const std::string& archive) {
  const std::string stored = read_pak_version(archive);
  if (stored.empty()) return "99999";
  Nimb::PakInterface own;
  if (!own.AddPakFile(archive)) return "99999";
  Nimb::PFILE* file = own.FOpen(stored.c_str(), "rb");
  if (file == nullptr) return "99999";
  long size = -1;
  if (own.FSeek(file, 0, SEEK_END) == 0) size = own.FTell(file);
  own.FSeek(file, 0, SEEK_SET);
  if (size < 0 || size > max_version_file_bytes) {
    own.FClose(file);
    if (size > max_version_file_bytes) refuse_version_file(archive + ": " + stored);
    return "99999";
  }
  std::vector<char> bytes(static_cast<size_t>(size));
  const size_t got = size > 0 ? own.FRead(bytes.data(), 1, static_cast<int>(size), file) : 0;
  own.FClose(file);
  bytes.resize(got);
  return version_from_xml(bytes.data(), bytes.size());
}

bool version_qualifies(const std::string& text, double version) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  // Text without a number (empty, a word) is no version of any game: it does not qualify.
  if (end == begin || !std::isfinite(value)) return false;
  return value <= version;
}

void scan_quest_folders(const std::string& quests_folder, PatchMap& patches, double version) {
  for (const FolderEntry& entry : list_folder(quests_folder)) {
    if (!entry.is_folder || is_svn_folder(entry.name)) continue;
    const std::string text = read_version(quests_folder + "/" + entry.name + "/version.dat");
    if (version_qualifies(text, version)) collect_xml_patches(quests_folder + "\\" + entry.name, quests_folder, patches);
  }
}

void register_xml_patches(const PatchMap& patches, const PatchRegistrar& registrar) {
  for (const auto& entry : patches) {
    const std::vector<std::string>& paths = entry.second;
    for (size_t i = 1; i < paths.size(); ++i) registrar(paths[0], "quests/" + paths[i]);
  }
}

void discover_xml_patches(const ArchiveMounter& mount, const PatchRegistrar& registrar) {
  const ArchiveMounter mount_archive = mount ? mount : [](const std::string& archive) {
    Nimb::PakInterface* pak = Nimb::GetProcessPakInterface();
    return pak != nullptr && pak->AddPakFile(archive);
  };
  PatchMap patches;
  collect_xml_patches("xml", "", patches);

  // The archives on disk only, in name order.
  std::vector<std::string> archives;
  std::error_code error;
  for (std::filesystem::directory_iterator it("quests", error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory(error)) continue;
    const std::string name = it->path().filename().string();
    if (extension_of(name) == ".pak") archives.push_back(name);
  }
  std::sort(archives.begin(), archives.end());
  for (const std::string& name : archives) {
    const std::string archive = "quests\\" + name;
    // An archive made for a later version is neither read for patches nor mounted, so none
    // of its files can reach the game.
    if (!version_qualifies(read_archive_version(archive), patches_version)) continue;
    mount_archive(archive);
    list_pak_xml_files(archive, patches);
  }

  scan_quest_folders("quests", patches, patches_version);
  register_xml_patches(patches, registrar ? registrar : [](const std::string& document, const std::string& patch) {
    lumora::xml::add_patch_file(document, patch);
  });
}

}  // namespace green_vale
}  // namespace zorel
