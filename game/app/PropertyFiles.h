#pragma once
// The two property files of the game: the language's and the common one, each recorded by
// the application and loaded by its property manager. With patches on, the managers never
// write the installed files back.
namespace zorel {
namespace green_vale {

class App;

void load_property_files(App& app, bool use_patches);

}  // namespace green_vale
}  // namespace zorel
