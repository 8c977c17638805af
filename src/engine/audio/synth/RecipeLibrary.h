#pragma once
// The recipe files of a sounds folder. Each "<file>.json" (other than the clip list) holds
//   { "comment": "...",
//     "presets": { "knight": { "type": "voice", "pitch": 110 } },
//     "recipes": { "coin": { recipe }, ... } }
// and its recipes are known as "<file>/<name>". Any object inside a recipe that says
// "preset": "knight" takes the preset's fields wherever it gives none of its own, so a
// family of sounds shares one description.
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace brv {

class RecipeLibrary {
public:
    // Reads every recipe file of the folder except `skipFile`. False with a message (naming
    // the file and field) on the first problem.
    bool LoadFolder(const std::string& folder, std::string_view skipFile, std::string* error);
    // Reads one file's text, known by `fileStem`.
    bool AddFile(std::string_view fileStem, std::string_view text, std::string* error);

    // The recipe with its presets applied, or nullptr.
    const nlohmann::json* Find(std::string_view reference) const;
    size_t Count() const { return recipes.size(); }

private:
    std::map<std::string, nlohmann::json, std::less<>> recipes;
};

}  // namespace brv
