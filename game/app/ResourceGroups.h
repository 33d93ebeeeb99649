#pragma once
// The manifest groups the program itself loads by name (screens name the others in their data).
namespace zorel {
namespace green_vale {

// What the front end draws: loaded by the start-up loading screen, before the main menu shows.
constexpr char front_end_group[] = "Common";
// The field's, the farm day's and the towns' pictures and fonts: loaded ahead behind the main
// menu, and waited for (or loaded) before a game starts, so no game screen meets them unloaded.
constexpr char game_group[] = "Game";

}  // namespace green_vale
}  // namespace zorel
