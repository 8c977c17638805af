/*
 * Works out the scene data folder from the running executable's location on the first call and
 * returns that cached path afterwards.
 */
#include "app/DataRoot.h"

#include <filesystem>
#include <system_error>

namespace brv {

std::string SceneDataRoot() {
    namespace fs = std::filesystem;
    static const std::string root = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        // Without a templates folder there, the build-time path is used.
        if (!ec) {
            const fs::path installed = exe.parent_path().parent_path() / "share" / "brevarion";
            if (fs::is_directory(installed / "templates", ec)) return installed.string();
        }
        return std::string(BRV_DATA_DIR);
    }();
    return root;
}

}  // namespace brv
