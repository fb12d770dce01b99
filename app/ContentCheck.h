#pragma once
// `frostline check`: every content file the programs read, loaded by the code that reads it when
// the game runs, without running anything.
#include <filesystem>
#include <string>

#include "engine/content/ContentError.h"

// Validates every content file; 0 when all are sound, 2 otherwise (each bad file reported on
// stderr).
int CheckContent(const std::filesystem::path& content);

// "content/scene.json: at /objects/0/layer: expected a layer from 0 to 31"
std::string DescribeContentError(const fl::ContentError& e, const std::filesystem::path& root);
