#include "engine/render/Renderer.h"

#include <cstring>

#include "engine/render/Gl.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiRenderer.h"

namespace fl {

namespace {
bool IsGles() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version && std::strncmp(version, "OpenGL ES", 9) == 0;
}
}  // namespace

Renderer::Renderer(const std::filesystem::path& contentRoot)
    : textures_(std::make_unique<TextureCache>(contentRoot, gl_)), gles_(IsGles()) {
  scene_ = std::make_unique<SceneRenderer>(*textures_, gl_, gles_);
  ui_ = std::make_unique<UiRenderer>(*textures_, gl_, gles_);
}

Renderer::~Renderer() = default;

const CanvasLayout& Renderer::layout() const {
  return ui_->layout();
}

void Renderer::SetLevelOfDetail(bool on) {
  scene_->SetLevelOfDetail(on);
}

void Renderer::Draw(const World& world, int width, int height) {
  gl_.BeginFrame();
  if (width <= 0 || height <= 0) return;
  scene_->Draw(world, width, height);
  ui_->Draw(world, width, height, scene_->view().camera, scene_->view().viewProjection);
}

}  // namespace fl
