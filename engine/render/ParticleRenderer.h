#pragma once
// Draws the particles of every active particle system as quads that face the camera, each a soft
// round dot of its particle's colour and alpha, all in one instanced draw: the instance buffer
// (centre, size, colour per particle) is filled once a frame and its storage kept, so thousands
// of particles cost one upload and one call. They go after the scene's meshes, tested against
// their depth so walls hide them, but without writing depth, so they never hide each other or
// what is drawn later. Unlit: a sprinkle shows its own colour.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GlState.h"
#include "engine/render/ShaderProgram.h"

namespace fl {

class World;

class ParticleRenderer {
 public:
  ParticleRenderer(GlState& gl, bool gles);
  ~ParticleRenderer();
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  // With the scene's depth buffer bound; right and up are the camera's axes in the world.
  void Draw(const World& world, const glm::mat4& viewProjection, const glm::vec3& cameraRight,
            const glm::vec3& cameraUp);
  size_t drawnLastFrame() const { return instances_.size(); }

 private:
  struct Instance {
    glm::vec4 centerSize;  // world centre, width across
    glm::vec4 color;
  };
  void Collect(const World& world);

  GlState& gl_;
  ShaderProgram program_;
  GLint viewProjection_, right_, up_;
  GLuint vao_ = 0, buffer_ = 0;
  std::vector<Instance> instances_;
};

}  // namespace fl
