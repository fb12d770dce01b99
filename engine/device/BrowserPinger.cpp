#include "engine/device/BrowserPinger.h"

#include "engine/device/BrowserOnline.h"

namespace fl::device {
namespace {

class BrowserPing : public Ping {
 public:
  bool IsDone() override { return fl_browser_online() != 0; }
  int Time() const override { return fl_browser_online() ? 0 : -1; }
};

}  // namespace

std::shared_ptr<Ping> BrowserPinger::StartPing(const std::string&) {
  return std::make_shared<BrowserPing>();
}

}  // namespace fl::device
