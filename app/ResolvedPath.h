#pragma once
// Paths as the file system will take them, for checks of where a file lies: every link and "."
// or ".." resolved as far as the path exists, the rest as written.
#include <filesystem>

// `path` made absolute and resolved; when it cannot be resolved, as written, made absolute.
std::filesystem::path ResolvedPath(const std::filesystem::path& path);

// Whether `file`, resolved, is `folder` or lies anywhere under it.
bool LiesInside(const std::filesystem::path& file, const std::filesystem::path& folder);
