#pragma once
// Draws the 3D scene through the main camera (the first active, enabled one): the sky gradient
// behind, then every active mesh renderer lit by the first directional light, opaque ones
// first, then see-through ones from far to near, and last the particles (ParticleRenderer).
// Scenery in the way of what the player watches is drawn see-through (Obstruction), squashed
// objects squashed (DrawnScales), and the eye moved by the camera's draw offset, all in the
// picture only. What lies wholly outside the view is left out, and a round shape drawn small is
// drawn with fewer sides (Primitives.h): as many as keep its outline within a pixel of the true
// surface.
// The engine's frame is left-handed (+x right, +y up, +z forward), and so is the projection, so
// nothing is flipped on the way to the screen.
#include <glm/glm.hpp>

#include "engine/render/DrawnScales.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/MeshDrawList.h"
#include "engine/render/Obstruction.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ShaderProgram.h"

namespace fl {

class Camera;
class MeshRenderer;
class TextureCache;
class Transform;
class World;

class SceneRenderer {
 public:
  SceneRenderer(TextureCache& textures, GlState& gl, bool gles);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // What the last Draw looked through: the main camera (null when there was none) and its
  // view-projection matrix.
  struct View {
    const Transform* camera = nullptr;
    glm::mat4 viewProjection{1};
  };

  void Draw(const World& world, int width, int height);
  // Off: every round shape with its full mesh, however small (to compare pictures with).
  void SetLevelOfDetail(bool on) { levelOfDetail_ = on; }
  const View& view() const { return view_; }
  size_t drawnLastFrame() const { return drawList_.size(); }
  size_t particlesDrawnLastFrame() const { return particles_.drawnLastFrame(); }

 private:
  // `focal`: pixels on the screen per unit of size at a depth of 1.
  void Collect(const World& world, const glm::vec3& eye, const glm::vec3& forward,
               const glm::mat4& viewProjection, float focal);
  // True when a sky gradient filled the view.
  bool DrawSky(const World& world, const glm::mat3& cameraRotation, glm::vec2 tanHalfFov);

  TextureCache& textures_;
  GlState& gl_;
  GpuMeshCache meshes_;
  ShaderProgram lit_;
  ShaderProgram sky_;
  struct {
    GLint viewProjection, toLight, lightColor, ambient, cameraPosition;
  } litUniforms_;
  struct {
    GLint cameraRotation, tanHalfFov, top, horizon, bottom;
  } skyUniforms_;
  GLuint skyVao_ = 0;
  MeshDrawList drawList_;
  Obstruction obstruction_;
  DrawnScales scales_;
  ParticleRenderer particles_;
  View view_;
  int framesSinceSweep_ = 0;
  bool levelOfDetail_ = true;
};

}  // namespace fl
