#pragma once
// The meshes of one frame, drawn in as few calls as their state allows. Every mesh renderer
// becomes an instance (its matrices, colour and texture placement); opaque instances are
// sorted by mesh, picture and handedness and each run of equal ones is one instanced draw,
// which keeps a software rasteriser's per-draw cost off the frame. See-through ones are drawn
// after them from far to near. The instances go up in one buffer a frame, each run in a slot
// of its own (InstanceSlots), so a run costs a bind and a draw. Storage is kept between frames.
#include <cstdint>
#include <vector>

#include "engine/render/GlState.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/InstanceSlots.h"
#include "engine/render/MeshInstance.h"

namespace fl {

class MeshDrawList {
 public:
  struct Item {
    const GpuMeshCache::Entry* mesh;
    GLuint texture;
    bool mirrored;   // a negative scale turns the triangles' winding round
    float depth;     // along the camera's forward axis
    uint32_t order;  // set by Add: the scene's order
    MeshInstance instance;
  };

  explicit MeshDrawList(GlState& gl);

  void Clear();
  void Add(const Item& item);
  // Draws everything with the bound lit program; depth test and culling are set up here.
  void Draw();
  size_t size() const { return opaque_.size() + transparent_.size(); }

 private:
  struct Run {
    GLuint vao;
    GLsizei indices, instances;
    GLuint texture;
    bool mirrored;
  };
  // Puts each run of equal items in its slot.
  void Lay(const std::vector<Item>& items, bool seeThrough);
  void DrawRuns(size_t from, size_t to);

  GlState& gl_;
  InstanceSlots slots_;
  std::vector<Item> opaque_, transparent_;
  std::vector<Run> runs_;  // opaque ones first
};

}  // namespace fl
