#include "app/RunReport.h"

#include <cstdio>
#include <string>

#include "engine/store/Store.h"
#include "game/flow/SaveKeys.h"

namespace {
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}
}  // namespace

RunReport::RunReport(std::ostream& out, int levels, int frames)
    : out_(out),
      levelBudget_(levels),
      frameBudget_(frames),
      progress_(levels > 0 ? "level" : "frame") {}

void RunReport::LevelEnded(const LevelResult& r) {
  progress_.Clear();
  out_ << "level " << r.level << (r.won ? " won" : " lost") << ": template " << r.templateIndex
       << ", reward " << r.reward << ", units at the end " << r.unitsAtEnd << ", money " << r.money
       << '\n';
  ++ended_;
  if (r.won) ++won_;
  earned_ += r.reward;
  money_ = r.money;
  playSeconds_ += r.seconds;
}

void RunReport::LevelLeft(int) {
  ++left_;
}

void RunReport::RunEnded(const fl::Store& save) {
  money_ = save.GetInt(save_keys::kMoney, money_);
}

void RunReport::FrameDone(int frame) {
  frames_ = frame;
  if (levelBudget_ > 0)
    progress_.Update(left_, levelBudget_);
  else
    progress_.Update(frame, frameBudget_);
}

void RunReport::Summary() {
  progress_.Clear();
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  out_ << "summary: ";
  if (ended_ == 0) {
    out_ << "no level ended";
  } else {
    out_ << ended_ << (ended_ == 1 ? " level (" : " levels (") << won_ << " won, " << ended_ - won_
         << " lost), saved money " << money_ << " (level rewards " << earned_ << "), "
         << Fixed(playSeconds_ / ended_, 1) << " s of play per level";
  }
  out_ << ", " << frames_ << " frames in " << Fixed(wall, 1) << " s ("
       << Fixed(wall > 0 ? double(frames_) / wall : 0, 0) << " frames/s)" << std::endl;
}
