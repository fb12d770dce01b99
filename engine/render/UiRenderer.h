#pragma once
// Draws the interface: every laid-out element back to front, turned and scaled as the layout
// has it, images as their picture or, without one, as a plain (rounded, for a named sprite)
// rectangle of their colour, and texts centred in their rectangles, shrunk to fit when too long.
// World canvases go into the scene just drawn, through its camera and tested against its depth
// (a bar behind a wall is hidden); labels go flat over the scene where the layout placed them,
// then the screen canvases over everything.
#include <glm/glm.hpp>

#include "engine/render/FontAtlas.h"
#include "engine/render/GlState.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/CanvasLayout.h"

namespace fl {

class TextureCache;
class Transform;
class World;

class UiRenderer {
 public:
  UiRenderer(TextureCache& textures, GlState& gl, bool gles);
  // `camera` and `viewProjection` are the scene's; without a camera world canvases are not drawn.
  void Draw(const World& world, int width, int height, const Transform* camera,
            const glm::mat4& viewProjection);
  const CanvasLayout& layout() const { return layout_; }

 private:
  // Adds the canvas's elements to the batch.
  void Collect(const UiCanvas& canvas, const glm::mat4& planeToClip, bool depthTested);
  // `unit`: the element's own units per reference pixel (font sizes, corner radii).
  void DrawImage(const UiElement& e, float unit);
  void DrawText(const UiElement& e, float unit);
  void DrawLines(const UiElement& e, float size, Vector2 shift, Color c);

  TextureCache& textures_;
  GlState& gl_;
  ShaderProgram program_;
  GLint transform_;
  FontAtlas font_;
  UiBatch batch_;
  CanvasLayout layout_;
};

}  // namespace fl
