#pragma once
// The data folder in the browser: emscripten's IndexedDB file system, mounted and read in by
// the page before the game starts (web/shell.js), and copied back after each frame in which
// any file of it changed, so a save (with its side copy) is in the browser's storage at once.
#include <string>

namespace brv::WebStorage {

// Where the page mounts the folder.
inline constexpr const char* kRoot = "/brevarion";

// Starts a copy to IndexedDB when a data folder changed since the last one. One copy runs at
// a time; changes made meanwhile are copied when it is done.
void SyncIfChanged();
// Copies done since start-up (the page's status shows it).
int CompletedSyncs();

}  // namespace brv::WebStorage
