#include "engine/web/BrowserPinger.h"

#include "engine/web/BrowserImports.h"

namespace fl::web {
namespace {

class BrowserPing : public device::Ping {
 public:
  bool IsDone() override { return fl_browser_online() != 0; }
  int Time() const override { return fl_browser_online() ? 0 : -1; }
};

}  // namespace

std::shared_ptr<device::Ping> BrowserPinger::StartPing(const std::string&) {
  return std::make_shared<BrowserPing>();
}

}  // namespace fl::web
