/*
 * Tests that the pictures, sounds, fonts and texts the game refers to can be found in a data
 * folder, and lists what is missing. There are two starting points: check_files follows the
 * references written in the XML files, while check_hard_wired goes through the name tables below,
 * which stand for names used in code. Both first need the resource manifest, whose group, image
 * and font ids are gathered once and kept for later look-ups. The need_ helpers count each test
 * and record a problem on failure, so a run goes on past a fault and reports them together.
 */
#include "game/app/DataCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "core/lumora/xml/Document.h"
#include "engine/base/StringUtil.h"
#include "game/app/GameSounds.h"

namespace zorel {
namespace green_vale {

namespace fs = std::filesystem;

namespace {

// These paths are relative to the data folder and are joined to it as they stand, so they have no
// leading slash.
const char* const kManifest = "xml/resource.xml";
const char* const kTextFile = "xml/en/en.xml";
// The skins and property files every run loads.
const char* const kSkins[] = {"xml/en/skin_en.xml", "xml/common_skin.xml"};
// The order matters: check_effects_ reads the first entry as the file with the effect timings and
// the prizes.
const char* const kPropertyFiles[] = {"xml/properties.xml", "xml/properties_en.xml"};
const char* const kCommonSkin = "xml/common_skin.xml";
// A picture is named without its extension; the image loader tries these in turn.
const char* const kImageExtensions[] = {"", ".png", ".jpg", ".gif", ".tga", ".j2k", ".jp2"};
// The states a button's "%state%" sound pattern is played in.
const char* const kButtonStates[] = {"activated", "deactivated", "selected", "deselected"};
// Attributes naming a picture by its path under the data folder.
const char* const kImageAttributes[] = {"image", "anim_image", "level_image", "progress_image", "frame", "background",
                                         "back_image"};

// Each name must be the id of a group in the manifest; the comparison is exact, including upper
// and lower case.
const char* const kGroups[] = {"Common",     "Game",       "Loading",    "credits",    "bugs",       "helper",
                               "shop",       "global_map", "quests",     "cursor",     "location_1",
                               "location_2", "location_3", "location_4", "location_5"};

// Each kind needs an item name in the texts and a picture id under root/vegetations/. All but
// idol_tree need a shop picture id too.
const char* const kVegetations[] = {
    "romashka",   "romashka_2", "romashka_3",  "carrot",     "carrot_2",    "tulip",        "tulip_2",  "tulip_3",
    "strawberry", "strawberry_2", "tomato",    "tomato_2",   "rose",        "rose_2",       "rose_3",   "sunflower",
    "sunflower_2", "sunflower_3", "grape",     "grape_2",    "cherry",      "cherry_2",     "hibiscus", "hibiscus_2",
    "hibiscus_3", "pepper",     "pepper_2",    "lemon",      "lemon_2",     "lotus",        "lotus_2",  "lotus_3",
    "glowberry",  "glowberry_2", "hyacinth",   "hyacinth_2", "hyacinth_3",  "idol_tree"};
// A name added here brings six tests: its item name, its ids under root/products/ and
// root/shop_items/, its shadow and bouquet pictures, and its picture for the flying product
// effect.
const char* const kProducts[] = {
    "p_romashka_1", "p_romashka_2", "p_romashka_3", "p_carrot_1",    "p_carrot_2",    "p_tulip_1",     "p_tulip_2",
    "p_tulip_3",    "p_strawberry_1", "p_strawberry_2", "p_tomato_1", "p_tomato_2",   "p_rose_1",      "p_rose_2",
    "p_rose_3",     "p_sunflower_1", "p_sunflower_2", "p_sunflower_3", "p_grape_1",   "p_grape_2",     "p_cherry_1",
    "p_cherry_2",   "p_hibiscus_1", "p_hibiscus_2", "p_hibiscus_3",  "p_pepper_1",    "p_pepper_2",    "p_lemon_1",
    "p_lemon_2",    "p_lotus_1",    "p_lotus_2",    "p_lotus_3",     "p_glowberry_1", "p_glowberry_2", "p_hyacinth_1",
    "p_hyacinth_2", "p_hyacinth_3", "p_mega_fruit_1"};
const char* const kShopItems[] = {"water",        "product_storage", "water_storage", "simple_sword",
                                  "garden_rake",  "copper_trowel",   "silver_shears", "well_wood",
                                  "well_stone",   "well_crystal",    "well_crystal_big"};
// Each pail is drawn from three ids, such as root/pail_wood/pail, root/pail_wood/water and
// root/pail_wood/mask.
const char* const kPails[] = {"pail_wood", "pail_copper", "pail_crystal", "pail_crystal_big"};
// Complete image ids, looked up in the manifest without any prefix.
const char* const kSkinImages[] = {
    "root/waterpot", "root/bug/target", "root/krot/arrive", "root/prize_items/default", "root/obstacles/ridge_00",
    "root/stat_back", "root/stat_back_loc5", "root/whether_time_ctrl/back", "root/whether_time_ctrl/fore",
    "root/whether_time_ctrl/pointer", "root/whether_time_ctrl/small_back", "root/whether_time_ctrl/small_fore",
    "root/bouquets_screen/background", "root/bouquets_screen_loc5/background", "root/tutorial/baloon", "root/tooltip"};
// Medal kinds with their highest level.
const std::pair<const char*, int> kMedals[] = {
    {"bouqet_medal", 3}, {"bug_kill", 3},      {"dont_die_vegetation", 3}, {"dont_hit_vegetation", 3},
    {"dragon_medal", 3}, {"fast_gather_product", 3}, {"fast_reaction", 3}, {"game_complete", 3},
    {"game_win", 1},     {"gather_product", 3}, {"target_clicks", 1},       {"trade_medal", 3}};
// The names of cursor modes 1 to 10 in CursorManager.cpp, plus three further attack cursors. A
// cursor added to that table has to be added here as well to be tested.
const char* const kCursors[] = {"normal", "gather_product", "select", "select_helper", "pour", "attack", "attack_rake",
                                "attack_trowel", "attack_shears", "buy", "sell", "talk", "helper_pour"};
// Complete picture paths without extension, for pictures that fit none of the patterns built from
// the other tables.
const char* const kPaths[] = {"data/bugs/snail/move/right", "data/main_menu/dialog_roll",
                              "data/highscores/highscores_background", "data/bugs/helper/attack_icon",
                              "data/bugs/helper/product_icon", "data/bugs/helper/pour_icon",
                              "data/game/game_menu", "data/prize_items/gold_coin"};
// Each pest is tested in four sets and five directions, so one more name here asks for 20 more
// pictures.
const char* const kPests[] = {"snail",  "ant",   "worm",  "caterpillar", "butterfly", "cricket",  "beetle",
                              "spider", "krot",  "mouse", "fly",         "mosquito",  "bat",      "scorpion"};
const char* const kPestSets[] = {"move", "stand", "eat", "hit"};
const char* const kDirections[] = {"up", "right_up", "right", "right_down", "down"};
// Ids that must be declared by Font elements of the manifest; they are not file paths.
const char* const kFonts[] = {"default", "default_text", "shop_large", "shop_medium", "root/font/tutorial",
                              "root/font/buy_vegetation", "root/bonus_events_white/font", "root/float_points/font",
                              "root/font/stat_control_2", "root/button/normal/font", "root/button/shop/font",
                              "root/time/font", "root/bouquets_shop/font", "root/quests/font", "root/credits/font",
                              "root/loading/font"};
// Texts the front end and the HUD read (element path and attribute).
const char* const kTexts[] = {
    "root/app/@title", "root/delimiter/@text", "root/loading/@text", "root/medal_header_text/@text",
    "root/main_change_user/@text", "root/main_change_user/@first_text", "root/delete_confirmation/@text", "root/new_or_continue_game/@text",
    "root/new_or_continue_game/@confirmation", "root/headers/@select_user", "root/headers/@enter_new_user_name",
    "root/headers/@difficult", "root/headers/@enable_tutorial_check_box", "root/headers/@highscore_header",
    "root/headers/@highscore_day_header", "root/headers/@highscore_player_header",
    "root/headers/@highscore_money_header", "root/button/ok/@label", "root/button/yes/@label", "root/button/no/@label",
    "root/button/cancel/@label", "root/button/back/@label", "root/button/return/@label",
    "root/button/new_user/@label", "root/button/delete/@label", "root/button/game_adventure/@label",
    "root/button/options/@label", "root/button/menu_highscores/@label", "root/button/menu_trophy_room/@label",
    "root/button/menu_exit/@label", "root/button/menu_game_forum/@label", "root/button/menu_load/@label",
    "root/button/new_game/@label", "root/button/continue_game/@label", "root/button/credits/@label",
    "root/button/difficult/@casual", "root/button/difficult/@hardcore", "root/button/difficult/@unknown",
    "root/options/@title", "root/options/@music", "root/options/@sound", "root/options/@fullscreen",
    "root/options/@acc_3d", "root/options/@custom_cursor", "root/options/@game_warnings", "root/save_slot/@title",
    "root/save_slot/@empty_text", "root/save_slot/@confirm", "root/save_slot/@successfully_saved",
    "root/save_slot/@text", "root/save_slot/@sb", "root/load_slot/@title", "root/load_slot/@no_slots",
    "root/load_slot/@autosave", "root/load_slot/@confirm", "root/highscores/@out_line", "root/credits/@back",
    "root/credits/@t0", "root/farm_warning/@low_water", "root/farm_warning/@low_storage_capacity",
    "root/farm_warning/@full_storage", "root/stats/@money_title", "root/stats/@crystals_title",
    "root/stats/@storage_title", "root/stats/@water_title", "root/stats/@day_title", "root/events/@no_room",
    "root/events/@no_water", "root/events/@dropped_item_gold", "root/events/@dropped_item_crystal",
    "root/events/@dropped_item_water", "root/events/@dropped_item_exp", "root/common/@no_water_sign",
    "root/common/@storage_full_sign", "root/tutorial/@town_talker", "root/tutorial/@game_fin",
    "root/tutorial/@helper", "root/tutorial/@prize", "root/tutorial/@first_vegetation_dead"};

std::string narrow(const std::wstring& text) { return Nimb::WStringToString(text); }

// The size is compared first because the subtraction is unsigned: for "abc" and ".txt", 3 - 4
// would wrap to a huge position and compare would throw.
bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Every element below the roots with its slash path, in document order.
void walk(const lumora::xml::NodePtr& node, const std::string& path,
          const std::function<void(const lumora::xml::Node&, const std::string&)>& visit) {
  // A root starts the path without a slash, so a child sounds of root is reached as "root/sounds".
  // The path tests in the checks rely on this form.
  const std::string here = path.empty() ? node->name : path + "/" + node->name;
  visit(*node, here);
  for (const auto& child : node->children) walk(child, here, visit);
}

}  // namespace

// A problem with a whole file has an empty node, which reads as "xml/resource.xml: : cannot be
// read".
std::string to_string(const DataProblem& problem) {
  return problem.file + ": " + problem.node + ": " + problem.what;
}

DataCheck::DataCheck(std::string data_folder) : folder_(std::move(data_folder)) {
  // Paths are made by plain joining, so the folder needs its closing slash: "game" becomes
  // "game/". An empty folder stays empty, which makes the paths relative to the working directory
  // instead of the root of the disk.
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

void DataCheck::problem_(const std::string& file, const std::string& node, const std::string& what) {
  problems_.push_back({file, node, what});
}

bool DataCheck::file_exists_(const std::string& game_path) const {
  std::error_code ignored;
  // An empty path counts as missing, and so does a folder, since a regular file is asked for. The
  // error code form reports an unreadable path as false instead of throwing.
  return !game_path.empty() && fs::is_regular_file(folder_ + game_path, ignored);
}

bool DataCheck::image_exists_(const std::string& game_path) const {
  // The empty extension comes first, so a name that already carries its extension is accepted as
  // well as a bare one.
  for (const char* ext : kImageExtensions)
    if (file_exists_(game_path + ext)) return true;
  return false;
}

void DataCheck::need_image_(const std::string& file, const std::string& node, const std::string& game_path) {
  ++checked_;
  if (!image_exists_(game_path)) problem_(file, node, "no picture \"" + game_path + "\"");
}

void DataCheck::need_file_(const std::string& file, const std::string& node, const std::string& game_path) {
  // Counted before the test, so checked_ holds the tests made, whether they passed or failed.
  ++checked_;
  if (!file_exists_(game_path)) problem_(file, node, "no file \"" + game_path + "\"");
}

void DataCheck::need_sound_(const std::string& file, const std::string& node, const std::string& game_path) {
  // Sounds are named without extension: "sounds/slider" is looked for as "sounds/slider.ogg". The
  // count is made in need_file_.
  need_file_(file, node, game_path + ".ogg");
}

void DataCheck::need_font_id_(const std::string& file, const std::string& node, const std::string& id) {
  ++checked_;
  // The ids come from load_manifest_, which must have run before. If the manifest could not be
  // read, the list is empty and each id asked for is reported.
  if (!contains(font_ids_, id)) problem_(file, node, "no font resource \"" + id + "\"");
}

// For ids that come from the tables above and not from a data file: the problem is filed under the
// manifest, where the id would be declared, with the id itself as the node.
void DataCheck::need_image_id_(const std::string& id) { need_image_id_(kManifest, id, id); }

void DataCheck::need_image_id_(const std::string& file, const std::string& node, const std::string& id) {
  ++checked_;
  if (!contains(image_ids_, id)) problem_(file, node, "no image resource \"" + id + "\"");
}

void DataCheck::load_manifest_() {
  if (manifest_loaded_) return;
  // Set before the loading, so an unreadable manifest is tried and reported once, not again by the
  // second half of check_all.
  manifest_loaded_ = true;
  lumora::xml::Document doc;
  // The test for no roots has to come before front() is used below, which needs at least one
  // element.
  if (!doc.load(folder_ + kManifest) || doc.roots.empty()) {
    problem_(kManifest, "", "cannot be read");
    return;
  }
  for (const auto& group : doc.roots.front()->children) {
    const auto* id = group->attribute("id");
    // Gives nodes such as "ResourceManifest/Resources[Common]/Image[root/waterpot]", so a problem
    // can be found by its ids. A missing id leaves the brackets empty.
    const std::string group_path = "ResourceManifest/Resources[" + (id ? narrow(id->value()) : "") + "]";
    if (id) groups_.push_back(narrow(id->value()));
    for (const auto& res : group->children) {
      const auto* rid = res->attribute("id");
      const auto* path = res->attribute("path");
      const std::string node = group_path + "/" + res->name + "[" + (rid ? narrow(rid->value()) : "") + "]";
      if (path == nullptr || path->value().empty()) {
        problem_(kManifest, node, "no path");
        // The entry's id is not recorded either, so a later look-up of that id is reported as
        // well.
        continue;
      }
      const std::string p = narrow(path->value());
      if (res->name == "Image") {
        // The id is recorded even if its picture turns out to be missing: the manifest does
        // declare it, and the missing file is a separate problem.
        if (rid) image_ids_.push_back(narrow(rid->value()));
        need_image_(kManifest, node, p);
      } else if (res->name == "Font") {
        if (rid) font_ids_.push_back(narrow(rid->value()));
        need_file_(kManifest, node, p);
        // The descriptor's glyph picture lies beside it under the same name.
        if (ends_with(p, ".txt")) need_image_(kManifest, node, p.substr(0, p.size() - 4));
      } else if (res->name == "Sound") {
        // In the manifest a sound's path includes its extension, so need_file_ is used here and
        // not need_sound_, which would add a second one.
        need_file_(kManifest, node, p);
      }
    }
  }
}

// Walks one XML file and decides by an attribute's name, and sometimes by its element's path, what
// the value refers to. Attributes with other names are passed over. The manifest must be loaded
// first, because fonts and ridge pictures are looked up by id. Set property_file for files that
// may name the prize folder.
void DataCheck::check_document_(const std::string& file, bool property_file) {
  lumora::xml::Document doc;
  if (!doc.load(folder_ + file) || doc.load_failed()) {
    problem_(file, "", "cannot be read");
    return;
  }
  // Read before the walk, so that it is known when the first prize is met. It is put directly
  // before the picture's name: "data/prize_items/" and "gold_coin" give
  // "data/prize_items/gold_coin", so the value needs its own closing slash.
  std::string prize_folder;
  if (property_file) {
    std::wstring folder;
    if (doc.attribute_value("root/dropped_items/dropped_item_folder", "dropped_items_folder", folder))
      prize_folder = narrow(folder);
  }
  for (const auto& root : doc.roots) {
    walk(root, "", [&](const lumora::xml::Node& node, const std::string& path) {
      for (const auto& attr : node.attributes) {
        const std::string name = attr.name(), value = narrow(attr.value());
        const std::string where = path + "/@" + name;
        // An empty value counts as no reference and is not tested.
        if (value.empty()) continue;
        if (name == "path") {
          // The 12 is the length of "root/sounds/" and must change with it. The attribute path
          // means a sound below that element and a picture anywhere else.
          if (path.compare(0, 12, "root/sounds/") == 0)
            need_sound_(file, where, value);
          else
            need_image_(file, where, value);
        } else if (name == "id" || name == "normal_font" || name == "active_font" || name == "disabled_font") {
          // In these documents an id attribute is taken as the id of a font, whatever element it
          // stands on.
          need_font_id_(file, where, value);
        } else if (name == "sound_path") {
          for (const char* state : kButtonStates) {
            std::string sound = value;
            const auto at = sound.find("%state%");
            // The 7 is the length of "%state%". A value "sounds/button_%state%" is tested as
            // "sounds/button_activated.ogg" and likewise for the other three states; a value
            // without the pattern is used unchanged.
            if (at != std::string::npos) sound.replace(at, 7, state);
            need_sound_(file, where, sound);
          }
        } else if (name == "psi") {
          need_file_(file, where, value);
        } else if (name == "dropped_items_folder") {
          // need_file_ accepts regular files only, so a folder has its own test and its own count.
          ++checked_;
          std::error_code ignored;
          if (!fs::is_directory(folder_ + value, ignored)) problem_(file, where, "no folder \"" + value + "\"");
        } else if (std::find(std::begin(kImageAttributes), std::end(kImageAttributes), name) !=
                   std::end(kImageAttributes)) {
          // A prize's picture is named inside the prize folder; a ridge's bed is an obstacle
          // picture of the skin; a quest giver stands in the town as a picture of the quests' folder.
          const bool prize = path.compare(0, 19, "root/dropped_items/") == 0;
          // The special cases apply to the attribute image alone. Under /farm/ridges/ a value
          // "ridge_00" becomes the id "root/obstacles/ridge_00", looked up in the manifest and not
          // on disk.
          if (name == "image" && path.find("/farm/ridges/") != std::string::npos) {
            need_image_id_("root/obstacles/" + value);
          } else if (name == "image" && path.find("/quest_holders/") != std::string::npos) {
            need_image_(file, where, "data/game/towns/quests/" + value);
          } else {
            // For a path outside root/dropped_items/ the value is already a complete path.
            need_image_(file, where, prize ? prize_folder + value : value);
          }
        }
      }
    });
  }
}

void DataCheck::check_texts_() {
  lumora::xml::Document doc;
  if (!doc.load(folder_ + kTextFile) || doc.load_failed()) {
    problem_(kTextFile, "", "cannot be read");
    return;
  }
  auto need_text = [&](const std::string& key) {
    ++checked_;
    // Splits "root/app/@title" at position 8 into the element "root/app" and the attribute
    // "title"; the 2 skips the "/@" itself. A key therefore has to contain "/@".
    const auto at = key.find("/@");
    std::wstring ignored;
    if (!doc.attribute_value(key.substr(0, at), key.substr(at + 2), ignored)) problem_(kTextFile, key, "no text");
  };
  for (const char* key : kTexts) need_text(key);
  // Levels run from 0 up to and including the highest, so bug_kill with 3 needs four texts,
  // bug_kill_0 to bug_kill_3.
  for (const auto& medal : kMedals)
    for (int level = 0; level <= medal.second; ++level)
      need_text("root/medals/@" + std::string(medal.first) + "_" + std::to_string(level));
  for (const char* kind : kVegetations) need_text("root/item_names/@" + std::string(kind));
  for (const char* product : kProducts) need_text("root/item_names/@" + std::string(product));
}

// The journal shows each quest's giver and every item its conditions ask the player to hold
// by a small picture of the quests' group.
void DataCheck::check_quests_() {
  const std::string folder = "xml/locations/";
  std::vector<std::string> files;
  std::error_code error;
  // With the error code forms a folder that cannot be read ends the loop instead of throwing, and
  // the check goes on with the files collected so far.
  for (fs::directory_iterator it(folder_ + folder, error), end; !error && it != end; it.increment(error))
    if (ends_with(it->path().filename().string(), "_quests.xml")) files.push_back(folder + it->path().filename().string());
  // The order of a directory listing is not specified; sorting gives the same report order on each
  // system.
  std::sort(files.begin(), files.end());
  // Used as the start of an image id in the manifest, not as a path on disk, although it looks
  // like one.
  const std::string miniimages = "data/game/towns/quests/miniimages/";
  for (const std::string& file : files) {
    lumora::xml::Document doc;
    if (!doc.load(folder_ + file) || doc.load_failed()) {
      problem_(file, "", "cannot be read");
      continue;
    }
    for (const auto& root : doc.roots)
      walk(root, "", [&](const lumora::xml::Node& node, const std::string& path) {
        const auto* holder = node.attribute("holder");
        if (holder != nullptr && !holder->value().empty())
          need_image_id_(file, path + "/@holder", miniimages + narrow(holder->value()));
        const auto* item = node.attribute("name");
        // A name counts only on a have_items element, because other elements may use the attribute
        // for something else. The pictures of items lie one level deeper than those of the givers,
        // under need/.
        if (node.name == "have_items" && item != nullptr && !item->value().empty())
          need_image_id_(file, path + "/@name", miniimages + "need/" + narrow(item->value()));
      });
  }
}

// The farm's flying effects: each kind has its timing and particles, and the picture of every
// product and prize that can fly is found where the effect's part path says.
void DataCheck::check_effects_() {
  lumora::xml::Document properties, skin;
  if (!properties.load(folder_ + kPropertyFiles[0]) || properties.load_failed() ||
      !skin.load(folder_ + kCommonSkin) || skin.load_failed())
    return;  // check_files names an unreadable file
  std::vector<std::string> prizes;
  for (const auto& root : properties.roots)
    walk(root, "", [&](const lumora::xml::Node& node, const std::string& path) {
      const auto* image = node.attribute("image");
      // True only for direct children of root/dropped_items: an element further down has more
      // steps in its path than its own name.
      if (image && path == "root/dropped_items/" + node.name) prizes.push_back(narrow(image->value()));
    });
  for (const char* kind : {"product", "water", "prizes"}) {
    const std::string element = std::string("root/effects/") + kind;
    std::wstring time, part_path, particles;
    ++checked_;
    if (!properties.attribute_value(element, "time", time))
      problem_(kPropertyFiles[0], element + "/@time", "no effect timing");
    // The result is not tested, so a missing part_path is no problem by itself. It stays empty,
    // and the pictures below are then looked for by their bare names.
    properties.attribute_value(element, "part_path", part_path);
    ++checked_;
    if (!skin.attribute_value(element + "/particles", "psi", particles))
      problem_(kCommonSkin, element + "/particles/@psi", "no particles");
    const std::string where = element + "/@part_path";
    // The conversion to std::string makes this compare the letters; two plain char pointers would
    // be compared by address. The water effect has no list of pictures to test.
    if (std::string(kind) == "product")
      for (const char* product : kProducts) need_image_(kPropertyFiles[0], where, narrow(part_path) + product);
    if (std::string(kind) == "prizes")
      for (const std::string& prize : prizes) need_image_(kPropertyFiles[0], where, narrow(part_path) + prize);
  }
}

std::vector<DataProblem> DataCheck::check_files() {
  problems_.clear();
  // Comes first because the documents, and the quests after them, look up ids the manifest
  // declares. Its own problems are added in the call that loads it, after the list was cleared.
  load_manifest_();
  for (const char* skin : kSkins) check_document_(skin, false);
  for (const char* props : kPropertyFiles) check_document_(props, true);
  check_texts_();
  check_quests_();
  return problems_;
}

std::vector<DataProblem> DataCheck::check_hard_wired() {
  problems_.clear();
  load_manifest_();
  // Stands in the file's place in a report when no data file contains the reference.
  const std::string code = "(looked up by the game)";
  for (const char* group : kGroups) {
    ++checked_;
    if (!contains(groups_, group)) problem_(kManifest, group, "no resource group");
  }
  for (const char* kind : kVegetations) {
    need_image_id_("root/vegetations/" + std::string(kind));
    // The idol tree is left out here, so a missing shop picture for it is not reported.
    if (std::string(kind) != "idol_tree") need_image_id_("root/shop_items/" + std::string(kind));
  }
  for (const char* product : kProducts) {
    need_image_id_("root/products/" + std::string(product));
    need_image_id_("root/shop_items/" + std::string(product));
    need_image_(code, product, "data/products/" + std::string(product) + "_shadow");
    need_image_(code, product, "data/bouquet_products/" + std::string(product));
  }
  for (const char* item : kShopItems) need_image_id_("root/shop_items/" + std::string(item));
  for (const char* id : kSkinImages) need_image_id_(id);
  for (const char* pail : kPails)
    for (const char* part : {"pail", "water", "mask"}) need_image_id_("root/" + std::string(pail) + "/" + part);
  // Four levels, two kinds and three parts make 24 ids, from root/product_storage/crate_1/storage
  // to root/product_storage/geode_4/mask.
  for (int level = 1; level <= 4; ++level)
    for (const char* kind : {"crate_", "geode_"})
      for (const char* part : {"storage", "content", "mask"})
        need_image_id_("root/product_storage/" + std::string(kind) + std::to_string(level) + "/" + part);
  // Water storage has three levels, not four, which gives 18 ids.
  for (int level = 1; level <= 3; ++level)
    for (const char* kind : {"barrel_", "cistern_"})
      for (const char* part : {"barrel", "water", "mask"})
        need_image_id_("root/water_storage/" + std::string(kind) + std::to_string(level) + "/" + part);
  // Each level has a large picture, a sized one and an "_overed" one. Ten kinds with levels 0 to 3
  // and two with 0 to 1 make 44 names and 132 pictures.
  for (const auto& medal : kMedals)
    for (int level = 0; level <= medal.second; ++level) {
      const std::string name = std::string(medal.first) + "_" + std::to_string(level);
      need_image_(code, name, "data/trophy_room/" + name);
      need_image_(code, name, "data/trophy_room/sized/" + name);
      need_image_(code, name, "data/trophy_room/sized/" + name + "_overed");
    }
  for (const char* cursor : kCursors) need_image_(code, cursor, "data/cursors/" + std::string(cursor));
  for (const char* path : kPaths) need_image_(code, path, path);
  // The empty weather stands for the plain picture, so location 1 needs location_1, location_1_sun
  // and location_1_rain.
  for (int n = 1; n <= 5; ++n)
    for (const char* weather : {"", "_sun", "_rain"})
      need_image_(code, "location_" + std::to_string(n), "data/game/farms/location_" + std::to_string(n) + weather);
  for (const char* pest : kPests)
    for (const char* set : kPestSets)
      for (const char* direction : kDirections)
        need_image_(code, pest, "data/bugs/" + std::string(pest) + "/" + set + "/" + direction);
  // The helper is not in kPests because it needs just these two sets; the eat and hit pictures are
  // not asked for.
  for (const char* set : {"move", "stand"})
    for (const char* direction : kDirections)
      need_image_(code, "helper", "data/bugs/helper/" + std::string(set) + "/" + direction);
  // The names come from the game's own sound list, so a sound added there is tested without a
  // change here.
  for (const std::string& sound : game_sound_names()) need_sound_(code, sound, "data/sounds/" + sound);
  need_sound_(code, "root/sounds/slider", "sounds/slider");
  check_effects_();
  for (const char* font : kFonts) need_font_id_(kManifest, font, font);
  need_file_(code, "root/new_user/@font", "data/fonts/stat_control_fonts_1.txt");
  // The music players' lists: one path per line, each a file.
  for (const char* list : {"data/music/menu_list.txt", "data/music/game_list.txt"}) {
    need_file_(code, list, list);
    std::ifstream lines(folder_ + list);
    // If the list itself is missing, the stream does not open and the loop runs zero times,
    // leaving the one problem from above. Lines are taken whole, extension included, so a blank
    // line is reported as a missing file.
    for (std::string line; std::getline(lines, line);) need_file_(list, line, line);
  }
  return problems_;
}

std::vector<DataProblem> DataCheck::check_all() {
  // Each half clears problems_ when it starts, so the first result is kept as a copy before the
  // second runs. Manifest problems appear in the first half only, since the manifest is not loaded
  // again.
  std::vector<DataProblem> all = check_files();
  std::vector<DataProblem> code = check_hard_wired();
  all.insert(all.end(), code.begin(), code.end());
  return all;
}

}  // namespace green_vale
}  // namespace zorel
