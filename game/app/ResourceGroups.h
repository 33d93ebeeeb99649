#pragma once
// The manifest groups the program itself loads by name (screens name the others in their data).
namespace zorel {
namespace green_vale {

// What the front end draws: loaded by the start-up loading screen, before the main menu shows.
constexpr char front_end_group[] = "Common";
// The field's, the farm day's and the towns' pictures and fonts: loaded ahead behind the main
// menu, and waited for (or loaded) before a game starts, so no game screen meets them unloaded.
constexpr char game_group[] = "Game";

// Groups of the game's own image cache (GameResourceManager.h).
// The pests' sprite sheets, kept while the player stays at one location: the game's store of
// pest animations points at them, and both go when the player moves on.
constexpr char pests_picture_group[] = "bugs";
// The helper's sprite sheets: the helper goes from farm to farm with the player.
constexpr char helper_picture_group[] = "helper";

}  // namespace green_vale
}  // namespace zorel
