#pragma once
// The program's sounds and music above the engine. Sounds are named by their path under the
// data folder ("data/sounds/bug_hit", extension optional); each name is loaded once into the
// engine's sound manager and counted per engine sound id. Playing yields a play handle (1 and
// up; 0 when nothing started) under which the instance is kept until it ends or is stopped.
// Music tracks are loaded into the application's music interface under music ids (0 and up;
// -1 for none) that these functions hand out. Loading and releasing take one lock, so a
// loading thread may load while the main thread plays.
#include <string>

namespace zorel {
namespace lumora {

// The engine sound id, or -1. With silence_if_missing, a sound that cannot be loaded is
// replaced by a silent sound held in memory (one log line names it); without, the name is
// remembered as failed and not tried again. A name that climbs out of its folder ("..")
// never loads.
int load_sound(const std::string& name, bool silence_if_missing);
void release_sound(int id);
double sound_duration(int id);

int play_sound(const std::string& name, bool looping, bool silence_if_missing);
int play_loaded_sound(int id, bool looping);
void stop_sound(int handle);
// Releases every kept instance that has stopped playing.
void purge_sounds();
void set_sound_position(int handle, float seconds);
void fade_out_sound(int handle, bool stop_at_end, double speed);
void fade_in_sound(int handle, double speed);
bool is_sound_playing(int handle);

// 0 to 100.
void set_sound_volume(int volume);
void set_music_volume(int volume);

int load_music(const std::string& path);
void unload_music(int id);
void play_music(int id, int offset, bool no_loop);
void stop_music(int id);
void pause_all_music();
void resume_all_music();
bool is_music_playing(int id);
void fade_in_music(int id, int offset, double speed, bool no_loop);
void fade_out_music(int id, bool stop, double speed);

// The engine path a sound name is loaded from: "/" turned into "\", the extension dropped.
std::string sound_engine_path(const std::string& name);
// Releases every kept instance and forgets every count, failed name and handle (at shut-down,
// before the sound manager goes, and between tests).
void reset_sound_cache();

}  // namespace lumora
}  // namespace zorel
