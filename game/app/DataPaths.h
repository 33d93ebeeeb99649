#pragma once
// The names of the game's files: the publisher and language identifiers read from the data
// folder, the profile files under the user's application-data folder (with the move of
// files from the older layout), and the game's data documents.
#include <string>
#include <vector>

namespace Nimb {
class PakInterface;
}

namespace zorel {
namespace green_vale {

// "xml": the folder (or archive folder) of every XML document.
const std::string& data_root();

// "path/@folder" of data root + "/publisher.xml", and its lower-cased form; "language/@lang"
// of data root + "/language_id.xml". Read on first use; an unreadable file gives "" and the
// next call tries again.
std::string publisher_folder();
std::string publisher_id();
std::string language_id();

// The publisher part of the profiles folder; set before the first profiles_folder call.
void set_profiles_publisher(const std::string& publisher);
// Application-data folder + publisher + "/profiles".
std::string profiles_folder();
// Application-data folder + "profiles": where older versions kept the profiles.
std::string legacy_profiles_folder();

// The profile files. A file missing here but present in the legacy folder is copied here
// first (never over an existing file); the path here is returned either way.
std::string users_id_path();
std::string last_logged_user_path();
std::string high_score_file_path(const std::string& table_key);

// The data documents (the skin language is the skins' language code).
std::string default_scores_path();
std::string language_skin_path();
std::string items_xml_path();
std::string skills_xml_path();
std::string location_xml_path(const std::string& location);
std::string location_quests_xml_path(const std::string& location);

// The documents without which the game cannot start (the language identifier, the resource
// manifest, the property files, the common skin and, once the language is known, its skin and
// texts), each that the file layer does not find, as data root + "/" + name.
std::vector<std::string> missing_game_data();
// What the start says about those documents, working in folder: first the ones the archives
// hold damaged (the data must be installed again), then the ones found nowhere.
std::string missing_game_data_message(const std::vector<std::string>& missing, const Nimb::PakInterface* pak,
                                      const std::string& folder);

// The menu music's play list, relative to the data folder the game runs in.
const char* menu_play_list_path();

// Forgets every cached identifier and path (tests).
void reset_data_paths();

}  // namespace green_vale
}  // namespace zorel
