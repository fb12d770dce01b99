#pragma once
// The frames to save as pictures (`--screenshot FILE --at FRAME`, repeatable), counted from 1
// as input tracks count them.
#include <cstdint>
#include <filesystem>
#include <vector>

class ScreenshotSchedule {
 public:
  struct Shot {
    int frame = 0;
    std::filesystem::path file;
  };

  ScreenshotSchedule() = default;
  explicit ScreenshotSchedule(std::vector<Shot> shots) : shots_(std::move(shots)) {}

  bool empty() const { return shots_.empty(); }
  bool Due(int frame) const;
  // Writes the picture (RGB, bottom row first) to every file due at this frame and reports each
  // on stdout; a file that cannot be written is reported on stderr.
  void Save(int frame, int width, int height, const std::vector<uint8_t>& rgb);
  // 0 when every shot was saved, else 1 with the missing ones named on stderr.
  int Finish() const;

 private:
  std::vector<Shot> shots_;
  std::vector<bool> saved_ = std::vector<bool>(shots_.size(), false);
};
