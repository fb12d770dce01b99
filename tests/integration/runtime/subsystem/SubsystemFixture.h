#pragma once
// A world with a content folder of its own, both outside clients recording into a fresh data
// folder, the log captured from before start-up, and the device offline (nothing is sent).
#include <fstream>

#include "engine/device/Device.h"
#include "integration/runtime/subsystem/IntegrationSubsystem.h"
#include "integration/runtime/utils/AppMetricaExt.h"
#include "tests/integration/support/LogCapture.h"
#include "tests/integration/support/OutboxFolder.h"
#include "tests/integration/support/WorldFixture.h"

namespace Tarvik::Client::Integration::Runtime::Subsystem::Test {

class SubsystemFixture : public Integration::Test::WorldFixture {
 protected:
  SubsystemFixture() {
    Utils::AppMetricaExt::ResetProcessState();
    fl::device::Device::SetDataFolder(outbox.folder);
    std::filesystem::create_directories(content);
  }
  ~SubsystemFixture() override {
    Utils::AppMetricaExt::ResetProcessState();
    fl::device::Device::SetDataFolder({});
  }
  void WriteSettings(const std::string& json) {
    std::ofstream(content / "IntegrationSettings.json") << json;
  }
  void UseShippedSettings() {
    std::filesystem::copy_file(
        std::filesystem::path(std::getenv("FROSTLINE_CONTENT")) / "IntegrationSettings.json",
        content / "IntegrationSettings.json");
  }
  int CountObjects(const std::string& name) const {
    int n = 0;
    for (const auto& o : world.objects())
      if (o && o->name == name) ++n;
    return n;
  }

  Integration::Test::LogCapture log;
  Integration::Test::OutboxFolder outbox;
  const std::filesystem::path content = outbox.folder / "content";
};

}  // namespace Tarvik::Client::Integration::Runtime::Subsystem::Test
