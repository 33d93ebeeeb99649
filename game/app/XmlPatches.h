#pragma once
// Discovery of the XML patches: XML files of the data folder "xml", of the quest archives
// "quests/*.pak" and of the quest folders under "quests" that turn up under the same path
// more than once are registered so that the later ones merge into the first when it loads.
// Quest archives and folders carry a "version.dat"; only those made for this version of the
// game or an older one take part, and only those archives are mounted.
//
// Files are keyed by their path below their root (the "xml" folder, a quest folder, or the
// quest folder stored in an archive), so same-named files of different folders stay apart.
// All paths are relative to the working folder, which is the game's folder.
#include <functional>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace zorel {
namespace green_vale {

// Key: path below its root with "\" separators, compared byte by byte (case matters).
// Value: paths relative to the working folder ("xml\sub\a.xml") or to the "quests" folder
// ("q1\sub\a.xml"), in the order found, each once.
using PatchMap = std::map<std::string, std::vector<std::string>>;

constexpr double patches_version = 1.76;

// Adds the XML files under folder (disk and mounted archives), recursively; the paths are
// taken relative to base. Folders whose name contains ".svn" are never entered.
void collect_xml_patches(const std::string& folder, const std::string& base, PatchMap& patches);
// Adds the XML files stored in one archive (each without its first path component); false
// when the archive cannot be read.
bool list_pak_xml_files(const std::string& archive, PatchMap& patches);
// Adds the XML files of every quest folder whose version qualifies.
void scan_quest_folders(const std::string& quests_folder, PatchMap& patches, double version);
// A version file is one line of XML: a larger one is refused (with a warning naming it) and
// read as "99999".
constexpr long max_version_file_bytes = 4096;
// The stored name of the archive's "version.dat", or "".
std::string read_pak_version(const std::string& archive);
// "version/@ver" of an XML text held in memory; "" when the attribute is missing, "99999"
// when the text is no readable XML.
std::string version_from_xml(const void* data, size_t size);
// The version text of the archive's own "version.dat", read from the archive itself (so an
// archive need not be mounted to be judged); "99999" when it has none.
std::string read_archive_version(const std::string& archive);
// "version/@ver" of the file; "" when the attribute is missing; "99999" when the file
// cannot be read.
std::string read_version(const std::string& path);
// True when the text begins with a decimal number (after blanks, as the C library reads
// it) that is finite and at most version. A text without a number never qualifies.
bool version_qualifies(const std::string& text, double version);

using PatchRegistrar = std::function<void(const std::string& document, const std::string& patch)>;
using ArchiveMounter = std::function<bool(const std::string& archive)>;

// For every key with more than one path: each later path is registered as a patch of the
// first ("quests/" + the later path).
void register_xml_patches(const PatchMap& patches, const PatchRegistrar& registrar);

// The whole discovery, run once at start-up before the property files and skins load.
// Defaults: the process archive layer mounts, the XML documents register.
void discover_xml_patches(const ArchiveMounter& mount = ArchiveMounter(),
                          const PatchRegistrar& registrar = PatchRegistrar());

}  // namespace green_vale
}  // namespace zorel
