#include "app/ScreenshotSchedule.h"

#include <iostream>

#include "engine/render/PngFile.h"

bool ScreenshotSchedule::Due(int frame) const {
  for (const Shot& s : shots_)
    if (s.frame == frame) return true;
  return false;
}

void ScreenshotSchedule::Save(int frame, int width, int height, const std::vector<uint8_t>& rgb) {
  for (size_t i = 0; i < shots_.size(); ++i) {
    if (shots_[i].frame != frame) continue;
    if (fl::WritePng(shots_[i].file, width, height, rgb)) {
      saved_[i] = true;
      std::cout << "screenshot " << shots_[i].file.string() << " (frame " << frame << ", " << width
                << "x" << height << ")" << std::endl;
    } else {
      std::cerr << "frostline: cannot write " << shots_[i].file.string() << '\n';
    }
  }
}

int ScreenshotSchedule::Finish() const {
  int status = 0;
  for (size_t i = 0; i < shots_.size(); ++i)
    if (!saved_[i]) {
      std::cerr << "frostline: no screenshot " << shots_[i].file.string()
                << ": the run ended before frame " << shots_[i].frame
                << " or the file could not be written\n";
      status = 1;
    }
  return status;
}
