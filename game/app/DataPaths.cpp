/*
 * Builds the paths of the game's documents and profile files from a fixed root, identifiers read
 * out of small XML files, and the application-data folder. Identifiers and folders are worked out
 * on request and kept in one process-wide cache behind a mutex, where an empty string means "not
 * found yet" and leads to another try. Paths of profile files pass through a step that may first
 * bring the file over from the legacy folder. The start-up check joins the same pieces to list
 * absent documents, and a separate function words the message about them.
 */
#include "game/app/DataPaths.h"

#include <cctype>
#include <mutex>

#include "core/FileSystem.h"
#include "core/TextConvert.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/xml/Document.h"
#include "engine/app/AppDataPath.h"
#include "engine/base/PakInterfaceBase.h"
#include "engine/res/PakInterface.h"

namespace zorel {
namespace green_vale {

namespace {

// Guarded by lock throughout. For profiles_publisher alone, empty is also a usable value: the
// profiles folder is then built without a publisher part.
struct PathCache {
  std::mutex lock;
  std::string publisher;
  std::string language;
  std::string profiles_publisher;
  std::string profiles;
  std::string legacy;
};

PathCache& cache() {
  static PathCache paths;
  return paths;
}

// The attribute's text, or "" when the file or the attribute cannot be read.
std::string read_attribute(const std::string& file, const std::string& element, const std::string& attribute) {
  lumora::xml::Document document;
  if (!document.load(file)) return std::string();
  std::wstring value;
  if (!document.attribute_value(element, attribute, value)) return std::string();
  return narrow(value);
}

// The inner cast matters: tolower is undefined for negative values, which a plain char holding a
// byte above 127 can give.
std::string lower_ascii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The path in the current folder, after a copy from the legacy folder when only that one
// holds the file.
std::string migrated(const std::string& relative) {
  // Without an application-data folder there is no place for profiles: "" rather than a
  // path at the file system's root.
  if (profiles_folder().empty()) return std::string();
  // Both folder functions take the cache's lock themselves, so this must not run with that lock
  // held: the mutex is not recursive.
  const std::string current = profiles_folder() + "/" + relative;
  const std::string old = legacy_profiles_folder() + "/" + relative;
  if (!file_exists(current.c_str()) && file_exists(old.c_str())) copy_file(old.c_str(), current.c_str(), false);
  return current;
}

}  // namespace

const std::string& data_root() {
  static const std::string root = "xml";
  return root;
}

std::string publisher_folder() {
  PathCache& c = cache();
  std::lock_guard<std::mutex> guard(c.lock);
  // The lock stays held during the read, so a second thread waits and then finds the cached value
  // instead of reading the file again.
  if (c.publisher.empty()) c.publisher = read_attribute(data_root() + "/publisher.xml", "path", "folder");
  return c.publisher;
}

std::string publisher_id() { return lower_ascii(publisher_folder()); }

std::string language_id() {
  PathCache& c = cache();
  std::lock_guard<std::mutex> guard(c.lock);
  if (c.language.empty()) c.language = read_attribute(data_root() + "/language_id.xml", "language", "lang");
  return c.language;
}

// Has no effect on a profiles path that is already cached, because only the finished path is
// looked at from then on.
void set_profiles_publisher(const std::string& publisher) {
  PathCache& c = cache();
  std::lock_guard<std::mutex> guard(c.lock);
  c.profiles_publisher = publisher;
}

std::string profiles_folder() {
  PathCache& c = cache();
  std::lock_guard<std::mutex> guard(c.lock);
  if (c.profiles.empty()) {
    const std::string app_data = Nimb::GetAppDataPath();
    // No separator is added after app_data, so it must end with one: "C:/Data/" and "Pub" give
    // "C:/Data/Pub/profiles". When app_data is empty nothing is cached, and the next call asks
    // again.
    if (!app_data.empty()) c.profiles = app_data + c.profiles_publisher + "/profiles";
  }
  return c.profiles;
}

std::string legacy_profiles_folder() {
  PathCache& c = cache();
  std::lock_guard<std::mutex> guard(c.lock);
  if (c.legacy.empty()) {
    const std::string app_data = Nimb::GetAppDataPath();
    if (!app_data.empty()) c.legacy = app_data + "profiles";
  }
  return c.legacy;
}

std::string users_id_path() { return migrated("users.id"); }
std::string last_logged_user_path() { return migrated("last_logged_user.dat"); }
std::string high_score_file_path(const std::string& table_key) { return migrated(table_key + ".hs"); }

// The language is the one set up for the skins, not language_id(), so that setup has to come
// first. With "en" the path is "xml/en/default_scores_en.xml".
std::string default_scores_path() {
  const std::string& lang = lumora::skin_language();
  return data_root() + "/" + lang + "/default_scores_" + lang + ".xml";
}

std::string language_skin_path() {
  const std::string& lang = lumora::skin_language();
  return data_root() + "/" + lang + "/skin_" + lang + ".xml";
}

std::vector<std::string> missing_game_data() {
  std::vector<std::string> names = {"language_id.xml", "resource.xml", "properties.xml", "common_skin.xml"};
  const std::string language = language_id();
  // Without a language the names of its two documents cannot be formed, so they are left off the
  // list. With "en" they are "en/skin_en.xml" and "en/en.xml".
  if (!language.empty()) {
    names.push_back(language + "/skin_" + language + ".xml");
    names.push_back(language + "/" + language + ".xml");
  }
  std::vector<std::string> missing;
  for (const std::string& name : names) {
    const std::string path = data_root() + "/" + name;
    if (!Nimb::p_fexists(path.c_str())) missing.push_back(path);  // archives first, then the disk
  }
  return missing;
}

std::string missing_game_data_message(const std::vector<std::string>& missing, const Nimb::PakInterface* pak,
                                      const std::string& folder) {
  std::vector<std::string> damaged, absent;
  // The conditional yields a reference to one of the two lists, so the path lands in the real list
  // and not a copy. With a null pak every path counts as absent.
  for (const std::string& path : missing) (pak && pak->IsDamagedMember(path) ? damaged : absent).push_back(path);
  std::string message;
  if (!damaged.empty()) {
    message = "The game's data is damaged (the archive's copy does not match its checksum, and the folder \"" +
              folder + "\" holds no copy). Damaged:";
    for (const std::string& path : damaged) message += "\n  " + path;
  }
  if (!absent.empty()) {
    // The line break is needed only between two blocks. When missing is empty, neither block is
    // written and the message stays empty.
    if (!message.empty()) message += "\n";
    message += "The game's data was not found (looked in the archives and in the folder \"" + folder +
               "\"). Missing:";
    for (const std::string& path : absent) message += "\n  " + path;
  }
  return message;
}

const char* menu_play_list_path() { return "data/music/menu_list.txt"; }

std::string items_xml_path() { return data_root() + "/locations/items.xml"; }
std::string skills_xml_path() { return data_root() + "/locations/skills.xml"; }
std::string location_xml_path(const std::string& location) { return data_root() + "/locations/" + location + ".xml"; }
std::string location_quests_xml_path(const std::string& location) {
  return data_root() + "/locations/" + location + "_quests.xml";
}

// The publisher given to set_profiles_publisher is dropped too, so it must be set again before
// profiles_folder is next called.
void reset_data_paths() {
  PathCache& c = cache();
  std::lock_guard<std::mutex> guard(c.lock);
  c.publisher.clear();
  c.language.clear();
  c.profiles_publisher.clear();
  c.profiles.clear();
  c.legacy.clear();
}

}  // namespace green_vale
}  // namespace zorel
