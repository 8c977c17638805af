#pragma once
// Small device-local preferences: integers and texts by key, kept in "settings.json" of the
// data folder. Every change is written durably at once, so a later crash cannot lose it.
// A file we cannot read is moved aside (never deleted) and the store starts from what it
// could understand. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace brv {

class DataFolder;

class SettingsStore {
public:
    static constexpr std::string_view fileName = "settings.json";

    // Purely in memory: nothing is read or written (tests, tools).
    SettingsStore();
    // Loads from the folder, which must outlive the store.
    explicit SettingsStore(DataFolder& folder);

    // A key holding the other kind of value reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // Text that is not valid UTF-8 is stored with the bad bytes replaced (and a warning).
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file now. True in memory-only mode; false when the write failed or when
    // the file on disk could not be moved out of the way and so must not be overwritten.
    bool Save();
    bool IsPersistent() const { return folder != nullptr; }
    size_t Size() const { return values.size(); }

private:
    using Value = std::variant<int, std::string>;

    void Load();
    bool MoveDamagedAside();
    void Changed();

    DataFolder* folder = nullptr;
    bool writable = true;  // false while an unreadable file sits where we would save
    std::map<std::string, Value, std::less<>> values;
};

}  // namespace brv
