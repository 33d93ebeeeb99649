#pragma once
// The process-wide set-up of the two skins: their files, language, manifests, data folder
// and screen size, and the two slots that own the main and the common skin.
#include <string>

#include "core/lumora/skins/TextParams.h"
#include "core/math/Dimensions2.h"

namespace Nimb {
class ResourceManager;
}

namespace zorel {
namespace lumora {

class Skin;

void set_skin_file(const std::string& path);
const std::string& skin_file();
void set_common_skin_file(const std::string& path);
const std::string& common_skin_file();
void set_skin_language(const std::string& language);
const std::string& skin_language();
void set_text_file(const std::string& path);
const std::string& text_file();
// "properties/resources.xml" until set.
void set_resource_manifest(const std::string& path);
const std::string& resource_manifest();
// Empty: the main skin parses the manifest's language variant ("resource_<lang>.xml").
void set_language_manifest(const std::string& path);
const std::string& language_manifest();
// "data/" until set; a folder without a trailing separator gets '/'.
void set_data_folder(const std::string& folder);
const std::string& data_folder();
void set_screen_dimensions(int width, int height);
math::Dimensions2I& screen_dimensions();
void set_load_on_demand(bool on);
bool load_on_demand();

// Build a skin and put it in its slot, deleting the one it held.
void create_skin(Nimb::ResourceManager* resources);
void create_common_skin(Nimb::ResourceManager* resources);
// The same, then load the group on the new skin.
void create_skin_and_load(Nimb::ResourceManager* resources, const std::string& group);
void create_common_skin_and_load(Nimb::ResourceManager* resources, const std::string& group);
// Null while the slot is empty.
Skin* skin();
Skin* common_skin();
// The language skin's text at the path; empty while no skin is loaded.
std::wstring skin_text(const std::string& path);
// The same with the parameters put in.
std::wstring skin_text(const std::string& path, const TextParams& params);
void release_skin();
void release_common_skin();

// What the program does with its skins at shut-down: both image caches are cleared; the
// language text file is written back only while patches are off (the developer's setting),
// so a player's run never writes into the data folder.
void shut_down_skins(bool use_patches);

// Restores every set-up value to its start value (tests).
void reset_skin_setup();

}  // namespace lumora
}  // namespace zorel
