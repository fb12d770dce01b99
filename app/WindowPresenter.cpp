#include "app/WindowPresenter.h"

#include <iostream>

#include "app/InputRecorder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/SdlAudioSink.h"
#include "engine/core/World.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowInput.h"

namespace {
// The icon lies beside the content: an installed game's content is PREFIX/share/frostline and
// its icons are in PREFIX/share/icons; a source tree keeps them in desktop/icons. Empty when
// neither is there (content from elsewhere): the window then has the desktop's default icon.
std::string WindowIcon(const std::filesystem::path& content) {
  std::filesystem::path folder = content.lexically_normal();
  if (folder.filename().empty()) folder = folder.parent_path();
  const std::filesystem::path share = folder.parent_path();
  std::error_code ec;
  for (const std::filesystem::path& icon :
       {share / "icons/hicolor/128x128/apps" / (FROSTLINE_APP_ID ".png"),
        share / "desktop/icons/128x128.png"})
    if (std::filesystem::is_regular_file(icon, ec)) return icon.string();
  return {};
}
}  // namespace

WindowPresenter::WindowPresenter(std::filesystem::path content, int width, int height,
                                 ScreenshotSchedule shots, bool realClock)
    : content_(std::move(content)),
      width_(width),
      height_(height),
      shots_(std::move(shots)),
      realClock_(realClock) {}

WindowPresenter::~WindowPresenter() {
  renderer_.reset();  // its GL objects go before the window's context
  input_.reset();
  window_.reset();
}

bool WindowPresenter::Attach(fl::World& world) {
  std::string error;
  fl::Window::Options options;
  options.width = width_;
  options.height = height_;
  options.icon = WindowIcon(content_);
  window_ = fl::Window::Open(options, error);
  if (!window_) {
    std::cerr << "frostline: cannot open a window: " << error << '\n';
    return false;
  }
  try {
    renderer_ = std::make_unique<fl::Renderer>(content_);
  } catch (const std::exception& e) {
    std::cerr << "frostline: cannot draw in the window: " << e.what() << '\n';
    return false;
  }
  input_ = std::make_unique<fl::WindowInput>();
  window_->SyncSizes(*input_);
  window_->onPause = [&world](bool paused) { InputRecorder::Pause(world, paused); };

  // The window's events come after the frame's own input (the input track, the bot), so a
  // finger on the glass wins over a scripted one.
  inputHook_ = world.phases().Add(fl::Phase::Input, fl::PhaseOrder::kWindow,
                                  [this] { open_ = window_->PumpEvents(*input_) && open_; });
  drawHook_ =
      world.phases().Add(fl::Phase::Draw, fl::PhaseOrder::kSystem, [this, &world] { Draw(world); });
  if (realClock_)
    world.realDeltaSource = [this] { return pacer_.NextDelta(fl::Time::targetFrameRate); };
  std::cout << "window open " << window_->pixelWidth() << "x" << window_->pixelHeight()
            << std::endl;
  OpenSound(world);
  return true;
}

void WindowPresenter::OpenSound(fl::World& world) {
  if (world.GetSystem<fl::AudioSystem>()) return;  // --audio-out: the sound goes to its file
  // A machine without a sound card still plays, in silence.
  std::string error;
  std::unique_ptr<fl::SdlAudioSink> sink = fl::SdlAudioSink::Open(error);
  if (!sink) {
    std::cerr << "frostline: no sound: " << error << '\n';
    return;
  }
  std::cout << "audio open " << fl::AudioMixer::kRate << " Hz stereo (" << sink->driver() << ")"
            << std::endl;
  fl::AudioSystem::AddTo(world, content_, std::move(sink));
}

void WindowPresenter::Draw(fl::World& world) {
  const int w = window_->pixelWidth(), h = window_->pixelHeight();
  window_->BindBackBuffer();
  renderer_->Draw(world, w, h);
  if (shots_.Due(fl::Time::frameCount)) {
    fl::Framebuffer::ReadBoundRgb(w, h, pixels_);
    shots_.Save(fl::Time::frameCount, w, h, pixels_);
  }
  window_->Present();
}

bool WindowPresenter::AfterFrame() {
  pacer_.WaitForSlot(fl::Time::targetFrameRate);
  return open_;
}
