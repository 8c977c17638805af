#pragma once
// Whether two paths name one file, however each is spelt (relative, "..", links).
#include <string>

namespace brv {

// The same device and inode when both exist; otherwise the same canonical path.
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace brv
