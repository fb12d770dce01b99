#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/SkyGradient.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextureCache.h"

namespace fl {

namespace {

constexpr int kSweepEvery = 300;  // frames between frees of meshes nobody holds
// How far the outline of a round shape drawn with fewer sides may lie inside its true surface:
// a pixel where a triangle's middle dips furthest, half that along the rings. On a part drawn
// that small nobody tells the difference, and multisampled edges blur it further.
constexpr float kOutlinePixels = 1.0f;

// The first active, enabled component of this type in the scene, without building a list.
template <class T>
const T* FirstActive(const World& world) {
  for (const auto& o : world.objects())
    if (o && o->activeInHierarchy())
      if (const T* c = o->GetComponent<T>(); c && c->enabled()) return c;
  return nullptr;
}

// False when the box is wholly outside the view: all its corners beyond one of the six planes
// of the view volume. `nearest` is the least depth of a corner (negative behind the eye).
bool MayBeSeen(const glm::mat4& toClip, const glm::vec3& lo, const glm::vec3& hi, float& nearest) {
  unsigned outsideAll = 0x3f;
  nearest = std::numeric_limits<float>::infinity();
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec4 c = toClip * glm::vec4((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                                           (corner & 4) ? hi.z : lo.z, 1);
    const unsigned outside = unsigned(c.x < -c.w) | unsigned(c.x > c.w) << 1 |
                             unsigned(c.y < -c.w) << 2 | unsigned(c.y > c.w) << 3 |
                             unsigned(c.z < -c.w) << 4 | unsigned(c.z > c.w) << 5;
    outsideAll &= outside;
    nearest = std::min(nearest, c.w);
  }
  return outsideAll == 0;
}

glm::vec4 ToVec(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures, GlState& gl, bool gles)
    : textures_(textures),
      gl_(gl),
      meshes_(gl),
      lit_(shaders::kLitVertex, shaders::kLitFragment, gles),
      sky_(shaders::kSkyVertex, shaders::kSkyFragment, gles),
      drawList_(gl),
      particles_(gl, gles) {
  litUniforms_ = {lit_.Uniform("uViewProjection"), lit_.Uniform("uToLight"),
                  lit_.Uniform("uLightColor"), lit_.Uniform("uAmbient"),
                  lit_.Uniform("uCameraPosition")};
  gl_.UseProgram(lit_.id());
  gl_.Uniform(lit_.Uniform("uTexture"), 0);
  skyUniforms_ = {sky_.Uniform("uCameraRotation"), sky_.Uniform("uTanHalfFov"),
                  sky_.Uniform("uTop"), sky_.Uniform("uHorizon"), sky_.Uniform("uBottom")};
  glGenVertexArrays(1, &skyVao_);
}

SceneRenderer::~SceneRenderer() {
  glDeleteVertexArrays(1, &skyVao_);
}

void SceneRenderer::Draw(const World& world, int width, int height) {
  gl_.Viewport(width, height);
  view_ = {};
  const Camera* camera = FirstActive<Camera>(world);
  if (!camera) {
    gl_.DepthMask(true);  // a clear obeys it
    gl_.ClearColor(0.1f, 0.1f, 0.12f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  const Transform& eye = camera->transform();
  const glm::vec3 eyePosition = eye.position() + camera->drawOffset;
  const glm::mat4 pose = glm::translate(glm::mat4(1), eyePosition) * glm::mat4_cast(eye.rotation());
  const float aspect = float(width) / float(std::max(height, 1));
  const float fov = glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f));
  const float nearPlane = std::max(camera->nearClipPlane, 0.001f);
  const float farPlane = std::max(camera->farClipPlane, nearPlane * 2);
  const glm::mat4 viewProjection =
      glm::perspectiveLH_NO(fov, aspect, nearPlane, farPlane) * glm::inverse(pose);
  view_ = {&eye, viewProjection};

  const float tanHalf = std::tan(fov / 2);
  // The sky covers every pixel, so only depth needs clearing under it.
  const bool sky = DrawSky(world, glm::mat3_cast(eye.rotation()), {tanHalf * aspect, tanHalf});
  gl_.DepthMask(true);  // a clear obeys it
  if (sky) {
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
  } else {
    const Color bg = camera->backgroundColor;
    gl_.ClearColor(bg.r, bg.g, bg.b);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  Collect(world, eyePosition, eye.forward(), viewProjection, float(height) / 2 / tanHalf);

  gl_.UseProgram(lit_.id());
  gl_.Uniform(litUniforms_.viewProjection, viewProjection);
  gl_.Uniform(litUniforms_.cameraPosition, eyePosition);
  const DirectionalLight* light = FirstActive<DirectionalLight>(world);
  // Without a light the sun stands high behind the viewer's left shoulder.
  const glm::vec3 toLight =
      light ? -light->transform().forward() : glm::normalize(glm::vec3(-0.4f, 1, -0.6f));
  const Color sun = light ? light->color : Color{1, 1, 1, 1};
  const float strength = light ? light->intensity : 0.6f;
  const Color ambient = light ? light->ambient : Color{0.5f, 0.5f, 0.5f, 1};
  gl_.Uniform(litUniforms_.toLight, toLight);
  gl_.Uniform(litUniforms_.lightColor, glm::vec3(sun.r, sun.g, sun.b) * strength);
  gl_.Uniform(litUniforms_.ambient, glm::vec3(ambient.r, ambient.g, ambient.b));

  drawList_.Draw();
  particles_.Draw(world, viewProjection, eye.right(), eye.up());

  if (++framesSinceSweep_ >= kSweepEvery) {
    framesSinceSweep_ = 0;
    meshes_.Sweep();
  }
}

bool SceneRenderer::DrawSky(const World& world, const glm::mat3& cameraRotation,
                            glm::vec2 tanHalfFov) {
  const SkyGradient* sky = FirstActive<SkyGradient>(world);
  if (!sky) return false;
  gl_.Enable(GL_DEPTH_TEST, false);
  gl_.DepthMask(false);
  gl_.Enable(GL_CULL_FACE, false);
  gl_.Enable(GL_BLEND, false);
  gl_.UseProgram(sky_.id());
  gl_.Uniform(skyUniforms_.cameraRotation, cameraRotation);
  gl_.Uniform(skyUniforms_.tanHalfFov, tanHalfFov);
  gl_.Uniform(skyUniforms_.top, ToVec(sky->topColor));
  gl_.Uniform(skyUniforms_.horizon, ToVec(sky->horizonColor));
  gl_.Uniform(skyUniforms_.bottom, ToVec(sky->bottomColor));
  gl_.BindVertexArray(skyVao_);
  gl_.DrawTriangles(0, 3);
  return true;
}

void SceneRenderer::Collect(const World& world, const glm::vec3& eye, const glm::vec3& forward,
                            const glm::mat4& viewProjection, float focal) {
  drawList_.Clear();
  obstruction_.Begin(world, viewProjection);
  scales_.Begin(world);
  for (const auto& o : world.objects()) {
    if (!o || !o->activeInHierarchy()) continue;
    const MeshRenderer* r = o->GetComponent<MeshRenderer>();
    if (!r || !r->enabled()) continue;
    // Bounds come from the full mesh, whichever is drawn.
    const GpuMeshCache::Entry* const full = meshes_.Get(r->DrawnMesh());
    if (!full) continue;
    const Color c = r->DrawnColor();
    if (c.a <= 0) continue;
    MeshDrawList::Item item;
    MeshInstance& in = item.instance;
    in.model = scales_.Apply(*o, o->transform().localToWorldMatrix());
    const glm::mat3 linear(in.model);
    const float det = glm::determinant(linear);
    if (det == 0) continue;  // flattened to nothing
    float nearest = 0;
    if (!MayBeSeen(viewProjection * in.model, full->boundsMin, full->boundsMax, nearest)) continue;
    const glm::vec3 centre(in.model[3]);
    item.depth = glm::dot(centre - eye, forward);
    item.mesh = full;
    if (levelOfDetail_ && r->DrawsShape()) {
      const float radius =
          0.5f * std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
      // Off the middle of the view a shape stretches away from it, by as much as its distance
      // exceeds its depth.
      const float pixels = nearest > 0 && item.depth > 0
                               ? focal * radius * glm::length(centre - eye) / item.depth / nearest
                               : std::numeric_limits<float>::infinity();
      if (const int detail = PrimitiveDetailFor(r->mesh, pixels, kOutlinePixels))
        item.mesh = meshes_.Get(PrimitiveMesh(r->mesh, detail));
    }
    item.mirrored = det < 0;
    const glm::mat3 normal = glm::transpose(glm::inverse(linear));
    for (int k = 0; k < 3; ++k)
      in.normalColumns[k] = normal[k];
    in.color = ToVec(c);
    in.color.a = obstruction_.Alpha(*o, in.model, full->boundsMin, full->boundsMax, c.a);
    item.texture = textures_.White();
    in.uvTransform = {1, 1, 0, 0};
    if (const Material* m = r->material.get()) {
      if (const GLuint t = textures_.Texture(m->texture)) item.texture = t;
      in.uvTransform = {m->textureScale.x, m->textureScale.y, m->textureOffset.x,
                        m->textureOffset.y};
    }
    drawList_.Add(item);
  }
}

}  // namespace fl
