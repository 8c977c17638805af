/*
 * Carries out the same file operations on two backings: a data folder, to which each call is
 * passed on unchanged, and a map from name to bytes. The map version follows the same conventions
 * for missing files, so callers need not know which one they have.
 */
#include "progression/ProgressFiles.h"

#include "engine/io/DataFolder.h"

namespace brv {

bool FolderProgressFiles::Exists(std::string_view name) const { return folder.Exists(name); }
std::optional<std::string> FolderProgressFiles::ReadAll(std::string_view name, std::string* whyNot) const {
    return folder.ReadAll(name, whyNot);
}
bool FolderProgressFiles::Write(std::string_view name, std::string_view bytes, std::string* error) {
    return folder.Write(name, bytes, error);
}
bool FolderProgressFiles::WriteDurable(std::string_view name, std::string_view bytes, std::string* error) {
    return folder.WriteDurable(name, bytes, error);
}
bool FolderProgressFiles::Rename(std::string_view from, std::string_view to) { return folder.Rename(from, to); }
bool FolderProgressFiles::Delete(std::string_view name) { return folder.Delete(name); }
std::string FolderProgressFiles::Describe(std::string_view name) const { return folder.PathOf(name); }

// The reason is cleared even on a miss, because callers read an empty reason as a missing file.
std::optional<std::string> MemoryProgressFiles::ReadAll(std::string_view name, std::string* whyNot) const {
    if (whyNot) whyNot->clear();
    auto found = files.find(name);
    if (found == files.end()) return std::nullopt;
    return found->second;
}

bool MemoryProgressFiles::Write(std::string_view name, std::string_view bytes, std::string*) {
    files.insert_or_assign(std::string(name), std::string(bytes));
    return true;
}

bool MemoryProgressFiles::Rename(std::string_view from, std::string_view to) {
    auto found = files.find(from);
    if (found == files.end()) return false;
    // The erase comes before the insert, so a file renamed to its own name survives.
    std::string bytes = std::move(found->second);
    files.erase(found);
    files.insert_or_assign(std::string(to), std::move(bytes));
    return true;
}

// A missing name also counts as success, since the file is gone either way.
bool MemoryProgressFiles::Delete(std::string_view name) {
    if (auto found = files.find(name); found != files.end()) files.erase(found);
    return true;
}

}  // namespace brv
