#pragma once
// The application's folders: the program's own folder, the user's application-data folder
// and the product's folder below it (where the application keeps what it writes), and the
// localised data path tried before a resource's own path. Computed once, process-wide.
#include <string>

namespace zorel {
namespace lumora {

// Stores the postfix (company and product, "Zorel57/Green Vale") and computes the paths;
// once they are computed a later postfix changes nothing but the stored text.
void set_path_postfix(const std::string& postfix);
// Computes the paths when not done yet, makes the product folder and logs all four.
void init_paths();

// The program's folder, ending with its separator.
const std::string& process_path();
// The user's application-data folder followed by "/".
const std::string& user_path();
// User path + postfix + "/"; empty without a postfix.
const std::string& product_path();
const std::string& path_postfix();

// The product path + name, or the program's folder + name without a product path.
std::string user_file_path(const std::string& name);
// Where the application writes its own files: the product path, or the user path when no
// postfix was given (never the shared application-data root while a product folder exists).
std::string product_file_path(const std::string& name);

const std::string& data_root();
// Drops one trailing "/" or "\".
void set_data_root(const std::string& root);

// The localised form of a path under the data folder: "data/" + language + the rest after
// "data", lower-cased (or the data root + the rest). A path without "data" comes back as
// it was.
std::string make_data_path(const std::string& path);
std::string make_data_path(const std::string& path, const std::string& language);

// Forgets the computed paths, postfix and data root (tests start from a clean state).
void reset_paths();

}  // namespace lumora
}  // namespace zorel
