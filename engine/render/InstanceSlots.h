#pragma once
// The mesh instances of a frame in one buffer, uploaded with one call, laid out in slots that
// keep their place from frame to frame: a slot per run of instances that share a mesh, picture
// and handedness (see-through runs, drawn in depth order, have one per time their kind comes
// up). Each slot has its own vertex array, which reads the mesh and the slot's stretch of the
// buffer, so a run costs one bind and one draw. A slot is moved, and its vertex array pointed
// again, only when its run outgrows it (it then gets room to spare); slots unused for a while
// are freed, and the buffer is closed up when more of it lies unused than used.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/GlState.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/MeshInstance.h"

namespace fl {

class InstanceSlots {
 public:
  struct Kind {
    uint64_t mesh;  // serial
    GLuint texture;
    bool mirrored, seeThrough;
    bool operator==(const Kind&) const = default;
  };

  explicit InstanceSlots(GlState& gl);
  ~InstanceSlots();
  InstanceSlots(const InstanceSlots&) = delete;
  InstanceSlots& operator=(const InstanceSlots&) = delete;

  // Starts the layout of a frame.
  void Begin();
  // Room for a run of `count` instances of `kind`, drawn from `mesh`: the index of its first
  // instance in the buffer (write them with At) and the vertex array that draws them.
  struct Room {
    uint32_t first;
    GLuint vao;
  };
  Room Take(const Kind& kind, const GpuMeshCache::Entry& mesh, uint32_t count);
  MeshInstance& At(uint32_t index) { return instances_[index]; }
  // Uploads the frame's instances and points the vertex arrays of slots that moved.
  void Upload();
  size_t slots() const { return slots_.size(); }

 private:
  struct Key {
    Kind kind;
    uint32_t occurrence;  // 0 for the first run of its kind in a frame, 1 for the second...
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Slot {
    GLuint vao = 0;
    uint32_t first = 0, capacity = 0;
    uint64_t lastFrame = 0;
    const GpuMeshCache::Entry* mesh = nullptr;  // as of the frame it was taken last
    bool pointed = false;
  };
  void Free(Slot& slot);
  void CloseUp();

  GlState& gl_;
  GLuint buffer_ = 0;
  std::vector<MeshInstance> instances_;  // the buffer's contents, slot by slot
  std::unordered_map<Key, Slot, KeyHash> slots_;
  uint32_t end_ = 0;  // past the last slot
  uint64_t frame_ = 0;
};

}  // namespace fl
