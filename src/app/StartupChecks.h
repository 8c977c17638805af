#pragma once
// What is known to go wrong before a session starts, so it fails at once (exit code 2) rather
// than after a whole run: the files it would write at its end, the folder it keeps data in.
#include "app/CommandLine.h"

#include <string>

namespace brv {

// Empty when every file the command line names can be read or written where it says; else
// one line saying which option and why.
std::string PathProblem(const CommandLine& cl);

// Empty when the folder exists (it is made, with its parents, when missing) and takes new
// files; else why not.
std::string DataFolderProblem(const std::string& dir);

}  // namespace brv
