/*
 * Keeps integer and text settings in a map and mirrors that map to one JSON file. Constructing
 * with a folder loads the file; a setter or delete that really alters the map then goes through
 * Changed(), which has Save() rewrite the whole file. The writable flag links loading to saving:
 * it turns false when the existing file could be neither read nor moved aside, and nothing here
 * turns it back, so that file is not overwritten while this store lives. Without a folder the same
 * calls work on the map alone.
 */
#include "engine/io/SettingsStore.h"

#include "core/Log.h"
#include "engine/io/DataFolder.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

using Json = nlohmann::json;

// JSON holds only UTF-8; replace bad bytes up front so what we keep equals what we save.
std::string ValidUtf8(std::string_view text, std::string_view what) {
    // Checked without exceptions, which the web build does not catch.
    const Json fixed = Json::parse(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace), nullptr, false);
    // Bad sequences come back from the round trip as U+FFFD. If the text is unchanged, or no
    // string came out, the input is returned as it was.
    if (!fixed.is_string() || fixed.get_ref<const std::string&>() == text) return std::string(text);
    Log::Warning("SettingsStore: " + std::string(what) + " is not UTF-8; bad bytes replaced");
    return fixed.get<std::string>();
}

// Integers that fit an int; anything else (fractions, huge numbers) is not one of ours.
std::optional<int> AsInt(const Json& value) {
    // Unsigned must be tested first, because is_number_integer() is true for unsigned numbers too.
    // Read as int64_t, 18446744073709551615 would become -1 and pass the range check below; here
    // it exceeds INT_MAX and ends as nullopt.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number <= std::uint64_t(INT_MAX)) return int(number);
    } else if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number >= INT_MIN && number <= INT_MAX) return int(number);
    }
    return std::nullopt;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(DataFolder& dataFolder) : folder(&dataFolder) { Load(); }

void SettingsStore::Load() {
    // No file is a normal start: the map stays empty and writable stays true, so the first change
    // creates the file.
    if (!folder->Exists(fileName)) return;
    std::optional<std::string> text = folder->ReadAll(fileName);
    if (!text) {
        Log::Error("SettingsStore: cannot read " + folder->PathOf(fileName) +
                   "; settings will not be saved this session");
        writable = false;
        return;
    }
    // With exceptions turned off, a syntax error gives a discarded value, which is tested next.
    Json root = Json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warning("SettingsStore: " + folder->PathOf(fileName) + " is damaged; starting with no settings");
        MoveDamagedAside();
        return;
    }
    bool partly = false;
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (std::optional<int> number = AsInt(value)) {
            values[key] = *number;
        } else {
            Log::Warning("SettingsStore: ignoring setting \"" + key + "\" of unexpected type " + value.type_name());
            partly = true;
        }
    }
    // For example, {"a": 1, "b": 2.5} keeps a, skips b, renames the original and writes a new file
    // holding only a.
    if (partly) {
        // Keep the original for whoever wrote it, and carry on with the values we understood.
        if (MoveDamagedAside()) Save();
    }
}

bool SettingsStore::MoveDamagedAside() {
    // Takes the first free number, so earlier damaged copies survive. A failed rename ends the
    // search at once.
    for (int n = 1; n <= 1000; ++n) {
        std::string aside = std::string(fileName) + ".damaged-" + std::to_string(n);
        if (folder->Exists(aside)) continue;
        if (folder->Rename(fileName, aside)) {
            Log::Warning("SettingsStore: kept the damaged file as " + folder->PathOf(aside));
            return true;
        }
        break;
    }
    Log::Error("SettingsStore: cannot move " + folder->PathOf(fileName) +
               " aside; settings will not be saved this session");
    writable = false;
    return false;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = values.find(key);
    if (found == values.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(defaultValue);
}

// True for either kind of value, so GetInt() can still return its default for a key that exists.
bool SettingsStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void SettingsStore::SetInt(std::string_view key, int value) {
    std::string name = ValidUtf8(key, "a key");
    auto found = values.find(name);
    // The comparison covers the kind as well as the content: replacing the text "5" with the
    // integer 5 is a change, while setting 5 again costs no disk write.
    if (found != values.end() && found->second == Value(value)) return;
    values.insert_or_assign(std::move(name), value);
    Changed();
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    std::string name = ValidUtf8(key, "a key");
    std::string text = ValidUtf8(value, "the value of \"" + name + "\"");
    auto found = values.find(name);
    if (found != values.end() && found->second == Value(text)) return;
    values.insert_or_assign(std::move(name), std::move(text));
    Changed();
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto found = values.find(key);
    if (found == values.end()) return;
    values.erase(found);
    Changed();
}

void SettingsStore::DeleteAll() {
    if (values.empty()) return;
    values.clear();
    Changed();
}

// The result of Save() is dropped here. After a failed write the new value stays in memory, and
// the next change tries the whole map again.
void SettingsStore::Changed() {
    if (folder && writable) Save();
}

bool SettingsStore::Save() {
    if (!folder) return true;
    if (!writable) return false;
    // dump() throws on invalid UTF-8 by default. The map holds none, because the setters repair
    // their input and the JSON parser refuses bad bytes.
    Json root = Json::object();
    for (const auto& [key, value] : values) {
        if (const int* number = std::get_if<int>(&value)) root[key] = *number;
        else root[key] = std::get<std::string>(value);
    }
    if (folder->WriteDurable(fileName, root.dump(2) + "\n")) return true;
    Log::Warning("SettingsStore: settings not saved");
    return false;
}

}  // namespace brv
