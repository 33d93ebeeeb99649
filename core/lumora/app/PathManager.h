#pragma once
// The folders the maker's application works with: the program's folder, the user's
// application-data folder and the product folder below it where the program keeps the files
// it writes. The language-local variant of a data path is skins/DataPath's.
#include <string>

namespace zorel {
namespace lumora {

// Stores the postfix (company and product sub-folder) and computes the paths; once they are
// computed a later postfix changes only the stored text.
void set_path_postfix(const std::string& postfix);
// Computes the paths once and logs them.
void init_paths();
// The folders, each ending with "/" (the product path is empty without a postfix).
const std::string& process_path();
const std::string& user_path();
const std::string& product_path();
// The product path + name, or the program's folder + name without a product path.
std::string user_file_path(const std::string& name);
// Forgets the computed paths (tests).
void reset_paths();

}  // namespace lumora
}  // namespace zorel
