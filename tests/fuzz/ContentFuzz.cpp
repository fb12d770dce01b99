// Content text from the fuzzer, built as assets into a fresh world: a scene when it has
// "objects", else a template. Any outcome but success or a ContentError is a finding (a crash,
// a sanitizer report, another exception). The text is written into a private copy of the game's
// content, so it can instance and refer to the real templates.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/core/Json.h"

namespace {

std::filesystem::path contentCopy;
const bool verbose = std::getenv("FROSTLINE_FUZZ_VERBOSE") != nullptr;

void RemoveCopy() {
  std::error_code ec;
  std::filesystem::remove_all(contentCopy, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  contentCopy = std::filesystem::temp_directory_path() /
                ("frostline_fuzz_content_" + std::to_string(getpid()));
  RemoveCopy();
  std::filesystem::copy(FROSTLINE_CONTENT, contentCopy, std::filesystem::copy_options::recursive);
  std::atexit(RemoveCopy);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(contentCopy / "fuzz.json", std::ios::binary | std::ios::trunc) << text;
  fl::World world;
  fl::ContentLoader loader(world, contentCopy);
  try {
    const nlohmann::json& j = loader.File("fuzz.json");
    if (j.is_object() && j.contains("objects"))
      loader.BuildScene("fuzz.json", true);
    else
      loader.Asset("fuzz");
  } catch (const fl::ContentError& e) {
    // Bad content, reported as it should be. FROSTLINE_FUZZ_VERBOSE shows the report, to see
    // what a seed reaches.
    if (verbose) std::fprintf(stderr, "%s\n", e.what());
  }
  return 0;
}
