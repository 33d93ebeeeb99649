#pragma once
// The language-local variant of a data path: the skin's language folder inside the data
// folder, or an override of that folder, tried before the path itself.
#include <string>

namespace zorel {
namespace lumora {

// The override of the language-local data folder; one trailing separator is dropped.
const std::string& data_root();
void set_data_root(const std::string& path);

// The program's folder as the path manager knows it (empty until it has computed its paths):
// a "data" in it is skipped when the path itself does not start with "data".
void set_data_path_program_folder(const std::string& folder);

// "data/" + skin language + the part of the path after its "data", lower-cased there
// ("Data/Sounds/A.wav" -> "data/en/sounds/a.wav"); the path unchanged when it names no
// "data" folder, as the search would otherwise run past its end.
std::string make_data_path(const std::string& path);

// What load gives for the path's language-local variant or, when that gives nothing (a null
// result), for the path itself: the one order in which every loader of data looks.
template <class Load>
auto load_localised_first(const std::string& path, Load&& load) -> decltype(load(path)) {
  if (auto found = load(make_data_path(path))) return found;
  return load(path);
}

}  // namespace lumora
}  // namespace zorel
