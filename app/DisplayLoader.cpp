#include "app/DisplayLoader.h"

#include <dlfcn.h>

#include "app/ResolvedPath.h"

namespace fs = std::filesystem;

fs::path DisplayLoader::ModulePath() {
  std::error_code ec;
  const fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) return fs::path(FROSTLINE_MODULE_FROM_BIN) / kDisplayModuleFile;
  if (LiesInside(exe, FROSTLINE_BUILD_DIR)) return exe.parent_path() / kDisplayModuleFile;
  return (exe.parent_path() / FROSTLINE_MODULE_FROM_BIN / kDisplayModuleFile).lexically_normal();
}

const DisplayModule* DisplayLoader::Load(std::string& error) {
  const fs::path path = ModulePath();
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    error = "the display module is missing: " + path.string() +
            " (play and --screenshot need it; a plain run does not)";
    return nullptr;
  }
  // Never closed: the presenters it makes live as long as the run.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    error = "cannot open the display module " + path.string() + ": " + (why ? why : "unknown");
    return nullptr;
  }
  using Entry = const DisplayModule* (*)();
  const auto entry = reinterpret_cast<Entry>(dlsym(module, kDisplayModuleEntry));
  const DisplayModule* table = entry ? entry() : nullptr;
  if (!table || table->version != DisplayModule::kVersion) {
    error = "the display module at " + path.string() + " is of another build";
    return nullptr;
  }
  return table;
}
