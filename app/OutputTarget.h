#pragma once
// The files the program writes are its own: --record's input track, --screenshot's PNG,
// --audio-out's WAV, and the simulator's sim.csv and sim.svg. Before anything runs, each target is
// refused when it lies in a data folder (where the save and the outbox live) or the content folder,
// when it is the --input track being played or a file another flag writes, or when it exists and is
// not a file of its own kind; a file of its own kind (an earlier recording, picture or simulation)
// is written again.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class OutputTarget {
 public:
  enum class Kind { kInputTrack, kPng, kWav, kSimTable, kSimPlot };

  // What no target may be or lie in, each with what it is ("the data folder D, where the save
  // lives").
  struct Guarded {
    std::vector<std::pair<std::filesystem::path, std::string>> folders;
    // The --input track and the targets of other flags, each with what it is ("the --input
    // track").
    std::vector<std::pair<std::filesystem::path, std::string>> files;
  };

  // Empty when `file` may be written as `kind`; otherwise why not, as a phrase to follow the
  // flag's name ("--record: ...").
  static std::string Refusal(const std::filesystem::path& file, Kind kind, const Guarded& guarded);

  // Whether an existing `file` is a file of that kind.
  static bool IsOfKind(const std::filesystem::path& file, Kind kind);
};
