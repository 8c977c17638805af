#include "app/SameFile.h"

#include <filesystem>

namespace brv {

bool IsSameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) {
        const bool same = fs::equivalent(a, b, ec);
        if (!ec) return same;
    }
    // One is still to be made: resolve the folders that exist and compare the whole paths.
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
    if (ec) return fs::absolute(a).lexically_normal() == fs::absolute(b).lexically_normal();
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    if (ec) return fs::absolute(a).lexically_normal() == fs::absolute(b).lexically_normal();
    return ca == cb;
}

}  // namespace brv
