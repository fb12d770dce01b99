/*
 * Drives the statistics launcher component through activation, pauses, log exceptions and
 * duplicates, and reads what it did from the outbox. Activation happens as soon as the component's
 * object is active, whereas the session resumes on the first frame, so the expected call lists
 * depend on whether a test steps the world. Some launcher state belongs to the process rather than
 * to a world, so it is reset around each test.
 */
#include "integration/runtime/utils/AppMetricaExt.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/integration/support/OutboxFolder.h"
#include "tests/integration/support/WorldFixture.h"

namespace Tarvik::Client::Integration::Runtime::Utils {
namespace {

class AppMetricaExtTest : public Integration::Test::WorldFixture {
 protected:
  // Without the reset, a launcher from an earlier test would count as the first one, and the
  // launcher here would activate nothing.
  AppMetricaExtTest() { AppMetricaExt::ResetProcessState(); }
  ~AppMetricaExtTest() override { AppMetricaExt::ResetProcessState(); }

  // As the locator does it: fill the component while its object is inactive, then activate.
  AppMetricaExt* Launch(const std::string& apiKey) {
    fl::GameObject* o = world.CreateObject("AppMetricaLauncher");
    // The object is inactive while ApiKey is set because activation reads the configuration; on an
    // active object AddComponent would activate at once with the defaults.
    o->SetActive(false);
    auto* ext = o->AddComponent<AppMetricaExt>();
    ext->ApiKey = apiKey;
    o->SetActive(true);
    return ext;
  }
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const auto& l : outbox.Statistics())
      out.push_back(l["call"]);
    return out;
  }

  Integration::Test::OutboxFolder outbox;
};

TEST_F(AppMetricaExtTest, ActivatesOnceWithItsConfigurationThenResumesOnTheFirstFrame) {
  Launch("api-key-secret");
  ASSERT_EQ(outbox.Statistics().size(), 1u);
  EXPECT_EQ(outbox.Statistics()[0].dump(),
            R"({"call":"activate","config":{"apiKey":"set","sessionTimeout":10,"logs":true,)"
            R"("handleFirstActivationAsUpdate":false,"statisticsSending":true,)"
            R"("locationTracking":true}})");
  world.Step();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"activate", "resumeSession"}));
}

TEST_F(AppMetricaExtTest, SessionFollowsPausesWithoutRepeats) {
  Launch("");
  world.Step();
  // Only changes count: the second true and the second false add no call, so five notifications
  // give pause, resume, pause after the initial resume.
  for (bool paused : {true, true, false, false, true})
    world.SetApplicationPaused(paused);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"activate", "resumeSession", "pauseSession",
                                               "resumeSession", "pauseSession"}));
}

TEST_F(AppMetricaExtTest, OnlyExceptionsFromTheLogAreReported) {
  Launch("");
  fl::Log::Info("a line");
  fl::Log::Warning("a warning");
  fl::Log::Error("an error");
  fl::Log::Write(fl::LogType::Assert, "an assert");
  fl::Log::Exception("NullReference in Update", "SceneController.Update");
  const auto lines = outbox.Statistics();
  // The activation and one report. The four lines of other types leave nothing, and no frame was
  // stepped, so there is no resumeSession either.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].dump(),
            R"({"call":"reportError","group":"NullReference in Update",)"
            R"("condition":"NullReference in Update","stackTrace":"SceneController.Update"})");
}

TEST_F(AppMetricaExtTest, NoReportsWithExceptionsReportingOff) {
  // Built by hand instead of through Launch, because ExceptionsReporting has to be cleared before
  // the object becomes active.
  fl::GameObject* o = world.CreateObject("AppMetricaLauncher");
  o->SetActive(false);
  o->AddComponent<AppMetricaExt>()->ExceptionsReporting = false;
  o->SetActive(true);
  fl::Log::Exception("boom");
  EXPECT_EQ(Calls(), std::vector<std::string>{"activate"});
}

TEST_F(AppMetricaExtTest, ASecondLauncherActivatesNothingAndGoesAway) {
  Launch("");
  AppMetricaExt* second = Launch("");
  // A Ref reads as null once its object is destroyed, so it can be checked after the step, when
  // the raw pointer would dangle.
  fl::Ref<fl::GameObject> secondObject = &second->gameObject();
  world.Step();
  EXPECT_TRUE(secondObject == nullptr);
  fl::Log::Exception("boom");
  // One activation, one first frame, and the exception reported by the first launcher only.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"activate", "resumeSession", "reportError"}));
}

}  // namespace
}  // namespace Tarvik::Client::Integration::Runtime::Utils

namespace Tarvik::Client::Integration::Runtime::Utils {
namespace {

TEST(AppMetricaExtLifetime, AWorldTornDownWholeLeavesNoListenerBehind) {
  AppMetricaExt::ResetProcessState();
  // Declared outside the inner scope so it outlives the world: a listener left behind would still
  // write its report here and raise the count above one.
  Integration::Test::OutboxFolder outbox;
  {
    fl::World world;
    world.CreateObject("AppMetricaLauncher")->AddComponent<AppMetricaExt>();
  }
  fl::Log::Exception("after the world");  // nobody is left to report it
  AppMetricaExt::ResetProcessState();
  ASSERT_EQ(outbox.Statistics().size(), 1u);
  EXPECT_EQ(outbox.Statistics()[0]["call"], "activate");
}

}  // namespace
}  // namespace Tarvik::Client::Integration::Runtime::Utils
