#include "app/StartupChecks.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace brv {
namespace fs = std::filesystem;

namespace {
// A file the session writes when it ends: not a folder, and in a folder that exists.
std::string OutputProblem(const char* option, const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return std::string(option) + " " + path + " is a folder; name a file in it";
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) parent = ".";
    if (!fs::is_directory(parent, ec))
        return std::string(option) + " " + path + ": there is no folder " + parent.string() + " to write it in";
    return "";
}

std::string InputProblem(const char* option, const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return std::string(option) + " " + path + " is a folder, not a file";
    return "";
}
}  // namespace

std::string PathProblem(const CommandLine& cl) {
    std::string problem;
    if (cl.screenshotPath) problem = OutputProblem("--screenshot", *cl.screenshotPath);
    if (problem.empty() && cl.recordPath) problem = OutputProblem("--record", *cl.recordPath);
    if (problem.empty() && cl.scriptPath) problem = InputProblem("--script", *cl.scriptPath);
    if (problem.empty() && cl.replayPath) problem = InputProblem("--replay", *cl.replayPath);
    return problem;
}

std::string DataFolderProblem(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "it cannot be made: " + ec.message();
    if (!fs::is_directory(dir, ec)) return "it is not a folder";
    // Permissions alone do not say it (root writes anywhere, a read-only mount refuses root):
    // the folder is tried with a file of our own.
    std::string probe = (fs::path(dir) / ".brevarion-probe-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return std::string("no file can be written in it: ") + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return "";
}

}  // namespace brv
