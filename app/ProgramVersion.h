#pragma once
// What `frostline --version` says: the project's version, and where it was built from a git
// checkout, that checkout's `git describe` as it was when the build was configured.
#include <string>

std::string ProgramVersion();
