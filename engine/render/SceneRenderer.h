#pragma once
// Draws the 3D scene through the main camera (the first active, enabled one): the sky gradient
// behind, then every active mesh renderer lit by the first directional light, opaque ones
// first, then see-through ones from far to near. The engine's frame is left-handed (+x right,
// +y up, +z forward), and so is the projection, so nothing is flipped on the way to the screen.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GpuMeshCache.h"
#include "engine/render/ShaderProgram.h"

namespace fl {

class Camera;
class MeshRenderer;
class TextureCache;
class World;

class SceneRenderer {
 public:
  SceneRenderer(TextureCache& textures, bool gles);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void Draw(const World& world, int width, int height);
  size_t drawnLastFrame() const { return opaque_.size() + transparent_.size(); }

 private:
  struct Item {
    const GpuMeshCache::Entry* mesh;
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 uvTransform;
    GLuint texture;
    float depth;  // along the camera's forward axis, for sorting see-through items
  };
  void Collect(const World& world, const glm::vec3& eye, const glm::vec3& forward);
  void DrawSky(const World& world, const glm::mat4& viewProjection);
  void DrawItems(const std::vector<Item>& items);

  TextureCache& textures_;
  GpuMeshCache meshes_;
  ShaderProgram lit_;
  ShaderProgram sky_;
  struct {
    GLint model, viewProjection, normalMatrix, uvTransform, color, toLight, lightColor, ambient,
        cameraPosition;
  } litUniforms_;
  struct {
    GLint inverseViewProjection, top, horizon, bottom;
  } skyUniforms_;
  GLuint skyVao_ = 0;
  std::vector<Item> opaque_, transparent_;
  int framesSinceSweep_ = 0;
};

}  // namespace fl
