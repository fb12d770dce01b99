#pragma once
// An OpenGL context with no window and no display: EGL on Mesa's surfaceless platform, which
// llvmpipe runs on any machine, GPU or not. Drawing goes into a Framebuffer.
#include <memory>
#include <string>

namespace fl {

class OffscreenContext {
 public:
  enum class Api { OpenGL33Core, Gles3 };
  // The context, made current; null with the reason in `error` when EGL cannot make one. GLES 3
  // is what phones run; asking for it here checks that the renderer keeps to it.
  static std::unique_ptr<OffscreenContext> Create(std::string& error, Api api = Api::OpenGL33Core);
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
