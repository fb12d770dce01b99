#pragma once
// Collects a frame's interface, every canvas of it, into one vertex buffer, uploaded once, and
// draws it in order in as few calls as the canvases and pictures allow: rectangles and glyphs
// share a draw; a sprite picture starts a new one only when it differs from the last, and so
// does a canvas drawn through another transform (canvases on the screen share one). Each quad
// is given in its element's own rectangle and the map that puts it on the canvas's plane
// (turned, scaled), so corners stay rounded and edges smooth at any angle. The storage is kept
// from frame to frame.
#include <vector>

#include <glm/glm.hpp>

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

  void Clear();
  // What follows lies on a plane that `planeToClip` maps to clip space, tested against the
  // scene's depth or drawn over it.
  void StartCanvas(const glm::mat4& planeToClip, bool depthTested);
  // A plain rectangle; corners rounded by `radius` (in the units of `r`).
  void Rectangle(const Rect& r, const Affine2& to, Color c, float radius);
  // A picture (texture unit 0) stretched over `r`, showing u from 0 to `u1` (fill amount).
  void Picture(const Rect& r, const Affine2& to, Color c, GLuint texture, float u1);
  // A glyph of the font atlas (texture unit 1).
  void Glyph(const Rect& r, const Affine2& to, Vector2 uv0, Vector2 uv1, Color c);
  // Draws what was collected with the bound program, whose `transform` takes the canvases'.
  void Draw(GLint transform);

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float localX, localY;
    float halfWidth, halfHeight, radius, mode;
  };
  struct Canvas {
    glm::mat4 planeToClip;
    bool depthTested;
  };
  // Vertices drawn in one call.
  struct Part {
    size_t first, canvas;
    GLuint picture;  // 0: none yet
  };
  void Quad(const Rect& r, const Affine2& to, Vector2 uv0, Vector2 uv1, Color c, float radius,
            float mode);
  void StartPart();

  GlState& gl_;
  std::vector<Vertex> vertices_;
  std::vector<Canvas> canvases_;
  std::vector<Part> parts_;
  GLuint vao_ = 0, vbo_ = 0;
};

}  // namespace fl
