#include "app/web/WebGame.h"

#include <algorithm>
#include <iostream>

#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentError.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/ui/SafeArea.h"
#include "engine/web/BrowserAudioSink.h"
#include "engine/web/BrowserHaptics.h"
#include "game/GameProcess.h"
#include "game/host/GameHost.h"

namespace {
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
  game_.reset();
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
  try {
    // The page sends nothing: "online" only lets the game read navigator.onLine.
    game_ = std::make_unique<GameHost>(
        GameHostOptions{.content = kContent, .dataDir = kData, .online = true});
    // The page's sound and the phone's vibration.
    fl::AudioSystem::AddTo(game_->world(), kContent, std::make_unique<fl::web::BrowserAudioSink>());
    fl::web::BrowserHaptics::Install();
    renderer_ = std::make_unique<fl::Renderer>(kContent);
  } catch (const fl::ContentError& e) {
    ReportBadContent(e);
    return false;
  } catch (const std::exception& e) {
    std::cerr << "frostline: cannot start: " << e.what() << '\n';
    return false;
  }
  fl::World& world = game_->world();
  input_ = game_->engine().OnInput([this] { pointer_.Apply(); });
  draw_ = world.phases().Add(fl::Phase::Draw, fl::PhaseOrder::kSystem, [this] {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_->Draw(game_->world(), fl::Screen::width, fl::Screen::height);
  });
  world.realDeltaSource = [this] { return delta_; };
  // The level shown first is built now, and may be bad.
  return Play([this] { game_->BuildScene(); });
}

bool WebGame::Frame(double seconds) {
  if (!game_ || stopped_) return false;
  delta_ = seconds > 0 ? std::min(seconds, kLongestFrame) : fl::FrameClock::VirtualFrameSeconds();
  // A level first played in this frame is built now, and may be bad.
  return Play([this] { game_->Step(); });
}

template <class Step>
bool WebGame::Play(const Step& step) {
  try {
    step();
    return true;
  } catch (const fl::ContentError& e) {
    ReportBadContent(e);
    stopped_ = true;
    return false;
  }
}

void WebGame::ReportBadContent(const fl::ContentError& e) {
  std::cerr << "frostline: bad content: " << e.what() << '\n';
}

void WebGame::Resize(int width, int height) {
  fl::Screen::width = std::max(width, 1);
  fl::Screen::height = std::max(height, 1);
}

void WebGame::SetSafeEdges(float left, float bottom, float right, float top) {
  fl::SafeArea::insets = {left, bottom, right, top};
}

void WebGame::Pause(bool paused) {
  if (game_) game_->world().SetApplicationPaused(paused);
}
