#include "app/web/WebGame.h"

#include <algorithm>
#include <iostream>

#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "engine/web/BrowserAudioSink.h"
#include "engine/web/BrowserHaptics.h"
#include "game/GameLayers.h"
#include "game/GameProcess.h"
#include "integration/runtime/subsystem/IntegrationSubsystem.h"
#include "integration/runtime/subsystem/OutsideServices.h"

namespace {
namespace Subsystem = Tarvik::Client::Integration::Runtime::Subsystem;
const std::filesystem::path kContent = "/content";
const std::filesystem::path kData = "/data";
// A tab that was hidden comes back with a long gap; the column must not leap ahead.
constexpr double kLongestFrame = 0.1;
}  // namespace

WebGame::WebGame() = default;

WebGame::~WebGame() {
  input_.Reset();
  draw_.Reset();
  renderer_.reset();
  host_.reset();
  services_.reset();
  fl::Store::SetCurrent(nullptr);
  store_.reset();
  if (logToken_ >= 0) fl::Log::RemoveListener(logToken_);
}

bool WebGame::Start(int width, int height) {
  logToken_ = fl::Log::AddListener([](const std::string& m, const std::string&, fl::LogType t) {
    if (t == fl::LogType::Log)
      std::cout << m << '\n';
    else
      std::cout << fl::LogTypeName(t) << ": " << m << '\n';
    std::cout.flush();
  });
  ResetGameProcess({0, std::max(width, 1), std::max(height, 1)});
  store_ = std::make_unique<fl::Store>(kData / "prefs.sqlite");
  fl::Store::SetCurrent(store_.get());
  // The page sends nothing: "online" only lets the game read navigator.onLine.
  services_ = std::make_unique<Subsystem::OutsideServices>(kData, true);
  try {
    host_ = std::make_unique<fl::Host>(fl::HostOptions{kContent});
    GameLayers::Resolve(host_->physics()->layers());
    // The page's sound and the phone's vibration.
    host_->world().AddSystem<fl::AudioSystem>(
        fl::ClipLibrary::Load(kContent, fl::AudioMixer::kRate),
        std::make_unique<fl::web::BrowserAudioSink>());
    fl::web::BrowserHaptics::Install();
    Subsystem::IntegrationSubsystem::Initialize(kContent);
    renderer_ = std::make_unique<fl::Renderer>(kContent);
  } catch (const fl::ContentError& e) {
    std::cerr << "frostline: bad content: " << e.what() << '\n';
    return false;
  } catch (const std::exception& e) {
    std::cerr << "frostline: cannot start: " << e.what() << '\n';
    return false;
  }
  fl::World& world = host_->world();
  input_ = host_->OnInput([this] { pointer_.Apply(); });
  draw_ = world.phases().Add(fl::Phase::Draw, 0, [this] {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_->Draw(host_->world(), fl::Screen::width, fl::Screen::height);
  });
  world.realDeltaSource = [this] { return delta_; };
  host_->BuildScene();
  return true;
}

void WebGame::Frame(double seconds) {
  if (!host_) return;
  const double frame = 1.0 / (fl::Time::targetFrameRate > 0 ? fl::Time::targetFrameRate : 60);
  delta_ = seconds > 0 ? std::min(seconds, kLongestFrame) : frame;
  host_->Step();
}

void WebGame::Resize(int width, int height) {
  fl::Screen::width = std::max(width, 1);
  fl::Screen::height = std::max(height, 1);
}

void WebGame::Pause(bool paused) {
  if (host_) host_->world().SetApplicationPaused(paused);
}
