/*
 * Loads recipe files into a map keyed by file stem and recipe name, with presets already merged
 * in, so a lookup returns JSON that needs no further reference to its file. Loading a folder feeds
 * its files one by one through the same path as adding a single text. Failures inside a file are
 * thrown internally and turned into a false result with a message at that boundary.
 */
#include "engine/audio/synth/RecipeLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace brv {
namespace {

struct LibraryError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Replaces a node naming a preset by a copy of that preset overlaid with the node's own fields.
// With a preset of gain 0.5 and wave "saw", a node that sets gain 1 ends with gain 1 and "saw". A
// field is replaced whole, so nested objects are not blended.
void ApplyPresets(nlohmann::json& node, const nlohmann::json& presets, const std::string& path) {
    if (node.is_object()) {
        auto it = node.find("preset");
        if (it != node.end()) {
            if (!it->is_string()) throw LibraryError(path + ".preset must be the name of a preset");
            const std::string name = it->get<std::string>();
            auto preset = presets.find(name);
            if (preset == presets.end()) throw LibraryError(path + ".preset '" + name + "' is not defined in this file");
            nlohmann::json merged = *preset;
            // The preset key itself is left out, so it does not remain as a field in the finished
            // recipe.
            for (auto field = node.begin(); field != node.end(); ++field)
                if (field.key() != "preset") merged[field.key()] = field.value();
            node = std::move(merged);
        }
        // Runs after the merge, so objects and lists that came from the preset are searched as
        // well.
        for (auto field = node.begin(); field != node.end(); ++field)
            ApplyPresets(field.value(), presets, path + "." + field.key());
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) ApplyPresets(node[i], presets, path + "[" + std::to_string(i) + "]");
    }
}

}  // namespace

bool RecipeLibrary::AddFile(std::string_view fileStem, std::string_view text, std::string* error) {
    const std::string file(fileStem);
    try {
        const nlohmann::json doc = nlohmann::json::parse(text);
        if (!doc.is_object()) throw LibraryError("the file must hold an object");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "comment" && it.key() != "presets" && it.key() != "recipes")
                throw LibraryError("'" + it.key() + "' is not a known field (comment, presets, recipes)");
        // The key is tested first because indexing a const JSON object with a missing key is not
        // allowed.
        const nlohmann::json presets = doc.contains("presets") ? doc["presets"] : nlohmann::json::object();
        if (!presets.is_object()) throw LibraryError("presets must be an object");
        // A merged node is not looked up a second time, so a preset naming another at its top
        // level would stay unresolved; it is refused here.
        for (auto it = presets.begin(); it != presets.end(); ++it)
            if (!it->is_object() || it->contains("preset"))
                throw LibraryError("preset '" + it.key() + "' must be an object without a preset of its own");
        auto list = doc.find("recipes");
        if (list == doc.end() || !list->is_object() || list->empty())
            throw LibraryError("recipes must be an object holding at least one recipe");
        for (auto it = list->begin(); it != list->end(); ++it) {
            nlohmann::json recipe = it.value();
            ApplyPresets(recipe, presets, it.key());
            // Adding does not overwrite an existing key and reports false instead, as when the
            // same file stem is added again.
            if (!recipes.emplace(file + "/" + it.key(), std::move(recipe)).second)
                throw LibraryError("recipe '" + it.key() + "' appears twice");
        }
        // The catch below also receives the JSON parser's own exceptions, so malformed text ends
        // in the same message form.
        return true;
    } catch (const std::exception& e) {
        if (error) *error = file + ".json: " + e.what();
        return false;
    }
}

// Stops at the first file that fails. The skipped name is compared with the full file name,
// extension included.
bool RecipeLibrary::LoadFolder(const std::string& folder, std::string_view skipFile, std::string* error) {
    namespace fs = std::filesystem;
    // With an error code the directory calls report failure without throwing; the loop ends on it
    // and the check below tells it from a normal end.
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && it->path().filename() != skipFile) files.push_back(it->path());
    if (ec) {
        if (error) *error = "cannot list " + folder + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting makes the load order, and so the first error
    // reported, repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Also catches a file that could not be opened, since opening sets the same failure state.
        if (!in) {
            if (error) *error = "cannot read " + path.string();
            return false;
        }
        if (!AddFile(path.stem().string(), text.str(), error)) return false;
    }
    return true;
}

// The reference has the form "file/recipe". The pointer leads into the map's own entry and is null
// for an unknown name.
const nlohmann::json* RecipeLibrary::Find(std::string_view reference) const {
    auto it = recipes.find(reference);
    return it == recipes.end() ? nullptr : &it->second;
}

}  // namespace brv
