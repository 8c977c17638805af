#pragma once
// The file operations the progress manager needs, behind an interface so that tests can make
// any step of a save fail. The game uses FolderProgressFiles on its DataFolder.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace brv {

class DataFolder;

class ProgressFiles {
public:
    virtual ~ProgressFiles() = default;

    virtual bool Exists(std::string_view name) const = 0;
    // nullopt when missing or unreadable; `whyNot` then holds why a file that is there cannot
    // be read (permission, busy, I/O error) and stays empty for a missing one.
    virtual std::optional<std::string> ReadAll(std::string_view name, std::string* whyNot = nullptr) const = 0;
    // Creates or truncates; no crash safety (the placeholder needs none). On failure `error`
    // (when given) gets the reason, for the player and the log.
    virtual bool Write(std::string_view name, std::string_view bytes, std::string* error = nullptr) = 0;
    // Replaces the file with exactly these bytes, flushed to disk, or leaves it as it was.
    virtual bool WriteDurable(std::string_view name, std::string_view bytes, std::string* error = nullptr) = 0;
    // Atomically replaces `to` with `from`.
    virtual bool Rename(std::string_view from, std::string_view to) = 0;
    // True when the file is gone afterwards.
    virtual bool Delete(std::string_view name) = 0;
    // Where the file is, for log lines.
    virtual std::string Describe(std::string_view name) const = 0;
};

class FolderProgressFiles : public ProgressFiles {
public:
    explicit FolderProgressFiles(DataFolder& folder) : folder(folder) {}

    bool Exists(std::string_view name) const override;
    std::optional<std::string> ReadAll(std::string_view name, std::string* whyNot = nullptr) const override;
    bool Write(std::string_view name, std::string_view bytes, std::string* error = nullptr) override;
    bool WriteDurable(std::string_view name, std::string_view bytes, std::string* error = nullptr) override;
    bool Rename(std::string_view from, std::string_view to) override;
    bool Delete(std::string_view name) override;
    std::string Describe(std::string_view name) const override;

private:
    DataFolder& folder;
};

// Files in memory: for tools, benchmarks and tests that do not need a disk.
class MemoryProgressFiles : public ProgressFiles {
public:
    bool Exists(std::string_view name) const override { return files.count(name) > 0; }
    std::optional<std::string> ReadAll(std::string_view name, std::string* whyNot = nullptr) const override;
    bool Write(std::string_view name, std::string_view bytes, std::string* error = nullptr) override;
    bool WriteDurable(std::string_view name, std::string_view bytes, std::string* error = nullptr) override {
        return Write(name, bytes, error);
    }
    bool Rename(std::string_view from, std::string_view to) override;
    bool Delete(std::string_view name) override;
    std::string Describe(std::string_view name) const override { return "memory:" + std::string(name); }

    std::map<std::string, std::string, std::less<>> files;
};

}  // namespace brv
