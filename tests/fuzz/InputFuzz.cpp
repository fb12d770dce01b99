// Input-track text from the fuzzer: parsed, then played against an empty world to its end. Any
// outcome but success or a ContentError is a finding.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "app/InputScript.h"
#include "engine/content/ContentError.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    InputScript script = InputScript::Parse(text, "track.json");
    fl::World world;
    fl::Input::Reset();
    // Frames far apart are all one to the track: a few steps cover early, late and last events.
    for (int frame : {1, 2, 30, 600, std::numeric_limits<int>::max()})
      script.Apply(world, frame);
  } catch (const fl::ContentError&) {
    // A bad track, reported as it should be.
  }
  return 0;
}
