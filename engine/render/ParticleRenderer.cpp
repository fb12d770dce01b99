#include "engine/render/ParticleRenderer.h"

#include <cstddef>

#include "engine/core/World.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Shaders.h"

namespace fl {

namespace {
// Attribute locations of the particle vertex shader (Shaders.cpp).
constexpr GLuint kCenterSize = 0, kColor = 1;
}  // namespace

ParticleRenderer::ParticleRenderer(GlState& gl, bool gles)
    : gl_(gl), program_(shaders::kParticleVertex, shaders::kParticleFragment, gles) {
  viewProjection_ = program_.Uniform("uViewProjection");
  right_ = program_.Uniform("uRight");
  up_ = program_.Uniform("uUp");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  gl_.BindVertexArray(vao_);
  gl_.BindArrayBuffer(buffer_);
  gl_.VertexAttribute(kCenterSize, 4, sizeof(Instance), offsetof(Instance, centerSize), true);
  gl_.VertexAttribute(kColor, 4, sizeof(Instance), offsetof(Instance, color), true);
  gl_.BindVertexArray(0);
  instances_.reserve(1024);
}

ParticleRenderer::~ParticleRenderer() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

void ParticleRenderer::Collect(const World& world) {
  instances_.clear();
  const FxSystem* fx = world.GetSystem<FxSystem>();
  if (!fx) return;
  for (const ParticleSystem* s : fx->systems()) {
    if (s->particles().empty()) continue;
    const bool local = s->simulationSpace == ParticleSimulationSpace::Local;
    const glm::mat4 toWorld = local ? s->transform().localToWorldMatrix() : glm::mat4(1);
    // Local particles grow and shrink with their object: by its mean scale, since a dot has no
    // axes of its own.
    const float scale = (glm::length(glm::vec3(toWorld[0])) + glm::length(glm::vec3(toWorld[1])) +
                         glm::length(glm::vec3(toWorld[2]))) /
                        3;
    for (const ParticleSystem::Particle& p : s->particles()) {
      if (p.color.a <= 0 || p.size <= 0) continue;
      const glm::vec3 centre = glm::vec3(toWorld * glm::vec4(p.position, 1));
      instances_.push_back({glm::vec4(centre, p.size * scale),
                            glm::vec4(p.color.r, p.color.g, p.color.b, p.color.a)});
    }
  }
}

void ParticleRenderer::Draw(const World& world, const glm::mat4& viewProjection,
                            const glm::vec3& cameraRight, const glm::vec3& cameraUp) {
  Collect(world);
  if (instances_.empty()) return;
  gl_.BindArrayBuffer(buffer_);
  gl_.BufferData(GL_ARRAY_BUFFER, instances_.size() * sizeof(Instance), instances_.data(),
                 GL_STREAM_DRAW);
  gl_.UseProgram(program_.id());
  gl_.Uniform(viewProjection_, viewProjection);
  gl_.Uniform(right_, cameraRight);
  gl_.Uniform(up_, cameraUp);
  gl_.Enable(GL_DEPTH_TEST, true);
  gl_.DepthFunc(GL_LESS);
  gl_.DepthMask(false);
  gl_.Enable(GL_CULL_FACE, false);
  gl_.Enable(GL_BLEND, true);
  gl_.BlendByAlpha();
  gl_.BindVertexArray(vao_);
  gl_.DrawStripInstances(4, GLsizei(instances_.size()));
}

}  // namespace fl
