// A display module left from another build: its table is of another version, and it has no
// presenters to give, so a program that called it all the same would crash.
#include "app/DisplayModule.h"

extern "C" const DisplayModule* frostline_display_module() {
  static const DisplayModule table{DisplayModule::kVersion + 1, nullptr, nullptr};
  return &table;
}
