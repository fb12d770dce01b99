#pragma once
// Collects the interface's quads into one vertex buffer and draws them in as few calls as the
// pictures allow: rectangles and glyphs share one draw; a sprite picture starts a new one only
// when it differs from the last. Each quad is given in its element's own rectangle and the map
// that puts it on the canvas's plane (turned, scaled), so corners stay rounded and edges smooth
// at any angle. The vertex storage is kept from frame to frame.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlState.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Rect.h"

namespace fl {

class UiBatch {
 public:
  explicit UiBatch(GlState& gl);
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  // A plain rectangle; corners rounded by `radius` (in the units of `r`).
  void Rectangle(const Rect& r, const Affine2& to, Color c, float radius);
  // A picture (texture unit 0) stretched over `r`, showing u from 0 to `u1` (fill amount).
  void Picture(const Rect& r, const Affine2& to, Color c, GLuint texture, float u1);
  // A glyph of the font atlas (texture unit 1).
  void Glyph(const Rect& r, const Affine2& to, Vector2 uv0, Vector2 uv1, Color c);
  // Draws what was collected with the bound program (its transform set for the plane).
  void Flush();

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float localX, localY;
    float halfWidth, halfHeight, radius, mode;
  };
  void Quad(const Rect& r, const Affine2& to, Vector2 uv0, Vector2 uv1, Color c, float radius,
            float mode);

  GlState& gl_;
  std::vector<Vertex> vertices_;
  GLuint vao_ = 0, vbo_ = 0;
  GLuint picture_ = 0;  // the picture the collected quads use, 0 for none yet
};

}  // namespace fl
