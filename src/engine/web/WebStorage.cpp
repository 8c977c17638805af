/*
 * Copies the data folder to the browser's storage one asynchronous pass at a time, and the
 * callback that ends a pass checks for newer changes.
 */
#include "engine/web/WebStorage.h"

#include "core/Log.h"
#include "engine/io/DataFolder.h"

#include <emscripten.h>

namespace brv::WebStorage {
namespace {
uint64_t synced = 0;
bool inFlight = false;
int completed = 0;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void brv_storage_synced(int ok) {
    inFlight = false;
    ++completed;
    if (!ok) Log::Warning("Web: the browser's storage did not take the data folder");
    SyncIfChanged();
}

void SyncIfChanged() {
    if (inFlight || DataFolder::Changes() == synced) return;
    // Taken before the copy starts, so a change during it is noticed by the callback.
    synced = DataFolder::Changes();
    inFlight = true;
    EM_ASM({
        FS.syncfs(false, function(err) { Module._brv_storage_synced(err ? 0 : 1); });
    });
}

int CompletedSyncs() { return completed; }

}  // namespace brv::WebStorage
