#pragma once
// Draws a frame of the world, the scene (with the panels of world canvases in it) and then the
// screen interface over it, into whatever framebuffer is bound: the window's, or an off-screen
// one for screenshots. Needs a current OpenGL 3.3 core or GLES 3 context for its whole life.
#include <filesystem>
#include <memory>

#include "engine/render/GlState.h"

namespace fl {

class CanvasLayout;
class SceneRenderer;
class TextureCache;
class UiRenderer;
class World;

class Renderer {
 public:
  // Pictures come from contentRoot's textures/ and sprites/. Throws std::runtime_error when the
  // context cannot run the shaders or no font is installed.
  explicit Renderer(const std::filesystem::path& contentRoot);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Draw(const World& world, int width, int height);
  const SceneRenderer& scene() const { return *scene_; }
  // The interface as the last Draw laid it out (labels placed or left out).
  const CanvasLayout& layout() const;
  // Off: round shapes keep their full mesh however small they are drawn.
  void SetLevelOfDetail(bool on);
  bool gles() const { return gles_; }  // shaders were built for GLSL ES
  // What the last Draw asked of GL.
  const GlState::FrameCounts& counts() const { return gl_.counts(); }

 private:
  GlState gl_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  bool gles_ = false;
};

}  // namespace fl
