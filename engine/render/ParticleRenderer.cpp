#include "engine/render/ParticleRenderer.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/World.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Shaders.h"

namespace fl {

namespace {
// Attribute locations of the particle vertex shader (Shaders.cpp).
constexpr GLuint kCenterSize = 0, kColor = 1;
}  // namespace

ParticleRenderer::ParticleRenderer(bool gles)
    : program_(shaders::kParticleVertex, shaders::kParticleFragment, gles) {
  viewProjection_ = program_.Uniform("uViewProjection");
  right_ = program_.Uniform("uRight");
  up_ = program_.Uniform("uUp");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto attribute = [](GLuint location, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offset));
    glVertexAttribDivisor(location, 1);
  };
  attribute(kCenterSize, offsetof(Instance, centerSize));
  attribute(kColor, offsetof(Instance, color));
  glBindVertexArray(0);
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
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);
  program_.Use();
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(right_, 1, glm::value_ptr(cameraRight));
  glUniform3fv(up_, 1, glm::value_ptr(cameraUp));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(instances_.size()));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace fl
