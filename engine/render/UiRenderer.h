#pragma once
// Draws the interface over the scene: every laid-out element back to front, images as their
// picture or, without one, as a plain (rounded, for a named sprite) rectangle of their colour,
// and texts centred in their rectangles, shrunk to fit when too long.
#include "engine/render/FontAtlas.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/CanvasLayout.h"

namespace fl {

class TextureCache;
class World;

class UiRenderer {
 public:
  UiRenderer(TextureCache& textures, bool gles);
  void Draw(const World& world, int width, int height);
  const CanvasLayout& layout() const { return layout_; }

 private:
  void DrawImage(const UiElement& e);
  void DrawText(const UiElement& e);
  void DrawLines(const UiElement& e, float size, Vector2 shift, Color c);

  TextureCache& textures_;
  ShaderProgram program_;
  GLint screen_;
  FontAtlas font_;
  UiBatch batch_;
  CanvasLayout layout_;
};

}  // namespace fl
