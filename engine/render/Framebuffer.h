#pragma once
// An off-screen picture to draw into: colour and depth, multisampled when asked (smooth edges
// in screenshots), resolved into a plain picture when read back.
#include <cstdint>
#include <vector>

#include "engine/render/Gl.h"

namespace fl {

class Framebuffer {
 public:
  Framebuffer(int width, int height, int samples);
  ~Framebuffer();
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  void Bind();
  // Blocks until everything drawn so far is in the picture (for timing).
  void WaitUntilDrawn() { glFinish(); }
  // The picture as RGB bytes, bottom row first.
  void ReadRgb(std::vector<uint8_t>& out);
  // Reads the bound read framebuffer (the window's back buffer, say) the same way.
  static void ReadBoundRgb(int width, int height, std::vector<uint8_t>& out);

 private:
  int width_, height_, samples_;
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  GLuint resolveFbo_ = 0, resolveColor_ = 0;  // only when multisampled
};

}  // namespace fl
