#pragma once
// The meshes of one frame, drawn in as few calls as their state allows. Every mesh renderer
// becomes an instance (its matrices, colour and texture placement) in one buffer uploaded once
// a frame; opaque instances are sorted by mesh, picture and handedness and each run of equal
// ones is one instanced draw, which keeps a software rasteriser's per-draw cost off the frame.
// See-through ones are drawn after them from far to near. Storage is kept between frames.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GlState.h"
#include "engine/render/GpuMeshCache.h"

namespace fl {

class MeshDrawList {
 public:
  struct Instance {
    glm::mat4 model;
    glm::vec3 normalColumns[3];  // inverse transpose of the model's linear part
    glm::vec4 color;
    glm::vec4 uvTransform;  // scale in xy, offset in zw
  };
  struct Item {
    const GpuMeshCache::Entry* mesh;
    GLuint texture;
    bool mirrored;   // a negative scale turns the triangles' winding round
    float depth;     // along the camera's forward axis
    uint32_t order;  // set by Add: the scene's order
    Instance instance;
  };

  explicit MeshDrawList(GlState& gl);
  ~MeshDrawList();
  MeshDrawList(const MeshDrawList&) = delete;
  MeshDrawList& operator=(const MeshDrawList&) = delete;

  void Clear();
  void Add(const Item& item);
  // Draws everything with the bound lit program; depth test and culling are set up here.
  void Draw();
  size_t size() const { return opaque_.size() + transparent_.size(); }
  size_t drawCalls() const { return drawCalls_; }

 private:
  void DrawRuns(const std::vector<Item>& items, size_t firstInstance);

  GlState& gl_;
  std::vector<Item> opaque_, transparent_;
  std::vector<Instance> instances_;
  GLuint instanceBuffer_ = 0;
  size_t drawCalls_ = 0;
};

}  // namespace fl
