#pragma once
// An OpenGL context with no window and no display: EGL on Mesa's surfaceless platform, which
// llvmpipe runs on any machine, GPU or not. Drawing goes into a Framebuffer.
#include <memory>
#include <string>

namespace fl {

class OffscreenContext {
 public:
  // The context, made current; null with the reason in `error` when EGL cannot make one.
  static std::unique_ptr<OffscreenContext> Create(std::string& error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  void MakeCurrent();

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace fl
