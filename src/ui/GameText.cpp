/*
 * Keeps one key-to-text table for the whole program behind static functions. Configure checks the
 * scene's texts and hands them to SetTable, which refills the table and installs ResolveText as
 * FieldReader's lookup. ClearTable empties the table but leaves that lookup installed, so keys
 * then resolve to themselves.
 */
#include "ui/GameText.h"

#include "core/Log.h"
#include "engine/templates/FieldReader.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace brv {

namespace {
std::map<std::string, std::string, std::less<>>& Table() {
    // std::less<> lets find take a string_view without building a string for each lookup.
    static std::map<std::string, std::string, std::less<>> table;
    return table;
}
// Keys asked for and missing: warned once each, and kept so that Get can hand back a reference.
std::set<std::string, std::less<>>& Missing() {
    static std::set<std::string, std::less<>> missing;
    return missing;
}

std::string ResolveText(std::string_view key) { return GameText::Get(key); }
}  // namespace

// The reference points into the map or the set. Adding entries to either does not move it, but
// SetTable and ClearTable end its life, so callers must not keep it across them.
const std::string& GameText::Get(std::string_view key) {
    auto& table = Table();
    if (auto it = table.find(key); it != table.end()) return it->second;
    auto& missing = Missing();
    if (auto it = missing.find(key); it != missing.end()) return *it;
    Log::Warning("No text for \"" + std::string(key) + "\"");
    return *missing.emplace(key).first;
}

bool GameText::Has(std::string_view key) { return Table().find(key) != Table().end(); }

void GameText::SetTable(const nlohmann::json& texts) {
    auto& table = Table();
    table.clear();
    // Forgetting the missing keys lets the new table warn about its own gaps.
    Missing().clear();
    for (const auto& [key, value] : texts.items())
        if (value.is_string()) table.emplace(key, value.get<std::string>());
    FieldReader::TextForKey = &ResolveText;
}

void GameText::ClearTable() {
    Table().clear();
    Missing().clear();
}

bool GameText::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    const nlohmann::json* texts = r.Find("Texts");
    // Fields without "Texts" leave the current table as it is.
    if (!texts) return r.Ok();
    if (!texts->is_object()) {
        r.Fail("Texts", "an object of texts by key");
        return false;
    }
    // All values are checked before SetTable runs, so one bad entry fails the read without half
    // replacing the table. SetTable itself silently skips values that are not strings.
    for (const auto& [key, value] : texts->items())
        if (!value.is_string()) {
            r.Require(false, "Texts: \"" + key + "\" must be a text");
            return false;
        }
    SetTable(*texts);
    return r.Ok();
}

}  // namespace brv
