#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkyGradient.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextureCache.h"

namespace fl {

namespace {

constexpr int kSweepEvery = 300;  // frames between frees of meshes nobody holds

// The first active, enabled component of this type in the scene, without building a list.
template <class T>
const T* FirstActive(const World& world) {
  for (const auto& o : world.objects())
    if (o && o->activeInHierarchy())
      if (const T* c = o->GetComponent<T>(); c && c->enabled()) return c;
  return nullptr;
}

glm::vec4 ToVec(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures, bool gles)
    : textures_(textures),
      lit_(shaders::kLitVertex, shaders::kLitFragment, gles),
      sky_(shaders::kSkyVertex, shaders::kSkyFragment, gles),
      particles_(gles) {
  litUniforms_ = {lit_.Uniform("uViewProjection"), lit_.Uniform("uToLight"),
                  lit_.Uniform("uLightColor"), lit_.Uniform("uAmbient"),
                  lit_.Uniform("uCameraPosition")};
  lit_.Use();
  glUniform1i(lit_.Uniform("uTexture"), 0);
  skyUniforms_ = {sky_.Uniform("uCameraRotation"), sky_.Uniform("uTanHalfFov"),
                  sky_.Uniform("uTop"), sky_.Uniform("uHorizon"), sky_.Uniform("uBottom")};
  glGenVertexArrays(1, &skyVao_);
}

SceneRenderer::~SceneRenderer() {
  glDeleteVertexArrays(1, &skyVao_);
}

void SceneRenderer::Draw(const World& world, int width, int height) {
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  view_ = {};
  const Camera* camera = FirstActive<Camera>(world);
  if (!camera) {
    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
  if (DrawSky(world, glm::mat3_cast(eye.rotation()), {tanHalf * aspect, tanHalf})) {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    const Color bg = camera->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  Collect(world, eyePosition, eye.forward(), viewProjection);

  lit_.Use();
  glUniformMatrix4fv(litUniforms_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(litUniforms_.cameraPosition, 1, glm::value_ptr(eyePosition));
  const DirectionalLight* light = FirstActive<DirectionalLight>(world);
  // Without a light the sun stands high behind the viewer's left shoulder.
  const glm::vec3 toLight =
      light ? -light->transform().forward() : glm::normalize(glm::vec3(-0.4f, 1, -0.6f));
  const Color sun = light ? light->color : Color{1, 1, 1, 1};
  const float strength = light ? light->intensity : 0.6f;
  const Color ambient = light ? light->ambient : Color{0.5f, 0.5f, 0.5f, 1};
  glUniform3f(litUniforms_.toLight, toLight.x, toLight.y, toLight.z);
  glUniform3f(litUniforms_.lightColor, sun.r * strength, sun.g * strength, sun.b * strength);
  glUniform3f(litUniforms_.ambient, ambient.r, ambient.g, ambient.b);
  glActiveTexture(GL_TEXTURE0);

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
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  sky_.Use();
  glUniformMatrix3fv(skyUniforms_.cameraRotation, 1, GL_FALSE, glm::value_ptr(cameraRotation));
  glUniform2f(skyUniforms_.tanHalfFov, tanHalfFov.x, tanHalfFov.y);
  glUniform4fv(skyUniforms_.top, 1, glm::value_ptr(ToVec(sky->topColor)));
  glUniform4fv(skyUniforms_.horizon, 1, glm::value_ptr(ToVec(sky->horizonColor)));
  glUniform4fv(skyUniforms_.bottom, 1, glm::value_ptr(ToVec(sky->bottomColor)));
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  return true;
}

void SceneRenderer::Collect(const World& world, const glm::vec3& eye, const glm::vec3& forward,
                            const glm::mat4& viewProjection) {
  drawList_.Clear();
  obstruction_.Begin(world, viewProjection);
  scales_.Begin(world);
  for (const auto& o : world.objects()) {
    if (!o || !o->activeInHierarchy()) continue;
    const MeshRenderer* r = o->GetComponent<MeshRenderer>();
    if (!r || !r->enabled()) continue;
    const GpuMeshCache::Entry* mesh = meshes_.Get(r->DrawnMesh());
    if (!mesh) continue;
    const Color c = r->DrawnColor();
    if (c.a <= 0) continue;
    MeshDrawList::Item item;
    item.mesh = mesh;
    MeshDrawList::Instance& in = item.instance;
    in.model = scales_.Apply(*o, o->transform().localToWorldMatrix());
    const glm::mat3 linear(in.model);
    const float det = glm::determinant(linear);
    if (det == 0) continue;  // flattened to nothing
    item.mirrored = det < 0;
    const glm::mat3 normal = glm::transpose(glm::inverse(linear));
    for (int k = 0; k < 3; ++k)
      in.normalColumns[k] = normal[k];
    in.color = ToVec(c);
    in.color.a = obstruction_.Alpha(*o, in.model, mesh->boundsMin, mesh->boundsMax, c.a);
    item.texture = textures_.White();
    in.uvTransform = {1, 1, 0, 0};
    if (const Material* m = r->material.get()) {
      if (const GLuint t = textures_.Texture(m->texture)) item.texture = t;
      in.uvTransform = {m->textureScale.x, m->textureScale.y, m->textureOffset.x,
                        m->textureOffset.y};
    }
    item.depth = glm::dot(glm::vec3(in.model[3]) - eye, forward);
    drawList_.Add(item);
  }
}

}  // namespace fl
