#include "engine/render/InstanceSlots.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace fl {

namespace {
constexpr uint64_t kIdleFrames = 300;  // a slot unused for this long is freed
constexpr uint32_t kSmallestSlot = 4;  // instances
}  // namespace

size_t InstanceSlots::KeyHash::operator()(const Key& k) const {
  const size_t flags =
      size_t(k.kind.mirrored) | size_t(k.kind.seeThrough) << 1 | size_t(k.occurrence) << 2;
  size_t h = std::hash<uint64_t>{}(k.kind.mesh);
  for (const size_t part : {size_t(k.kind.texture), flags})
    h ^= std::hash<size_t>{}(part) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

InstanceSlots::InstanceSlots(GlState& gl) : gl_(gl) {
  glGenBuffers(1, &buffer_);
  instances_.reserve(2048);
}

InstanceSlots::~InstanceSlots() {
  for (auto& [key, slot] : slots_)
    Free(slot);
  gl_.DeleteBuffer(buffer_);
}

void InstanceSlots::Begin() {
  ++frame_;
  if (frame_ % kIdleFrames == 0) {
    for (auto it = slots_.begin(); it != slots_.end();) {
      if (it->second.lastFrame + kIdleFrames < frame_) {
        Free(it->second);
        it = slots_.erase(it);
      } else {
        ++it;
      }
    }
  }
  uint32_t held = 0;
  for (const auto& [key, slot] : slots_)
    held += slot.capacity;
  if (end_ > 2 * held + 64) CloseUp();
}

InstanceSlots::Room InstanceSlots::Take(const Kind& kind, const GpuMeshCache::Entry& mesh,
                                        uint32_t count) {
  Key key{kind, 0};
  Slot* slot = nullptr;
  for (;; ++key.occurrence) {
    auto [it, added] = slots_.try_emplace(key);
    slot = &it->second;
    if (added || slot->lastFrame != frame_) break;
  }
  if (!slot->vao) gl_.Call(glGenVertexArrays, 1, &slot->vao);
  if (slot->capacity < count) {
    // Moved to the end with room to grow, so a run that keeps growing seldom moves again.
    slot->capacity = std::max(kSmallestSlot, std::bit_ceil(count));
    slot->first = end_;
    end_ += slot->capacity;
    if (instances_.size() < end_) instances_.resize(end_);
    slot->pointed = false;
  }
  if (slot->mesh != &mesh) slot->pointed = false;
  slot->mesh = &mesh;
  slot->lastFrame = frame_;
  return {slot->first, slot->vao};
}

void InstanceSlots::Upload() {
  gl_.BindArrayBuffer(buffer_);
  gl_.BufferData(GL_ARRAY_BUFFER, end_ * sizeof(MeshInstance), instances_.data(), GL_STREAM_DRAW);
  for (auto& [key, slot] : slots_) {
    if (slot.pointed || slot.lastFrame != frame_) continue;
    gl_.BindVertexArray(slot.vao);
    GpuMeshCache::PointVertices(gl_, *slot.mesh);
    gl_.BindArrayBuffer(buffer_);
    MeshInstance::PointInputs(gl_, slot.first);
    slot.pointed = true;
  }
}

void InstanceSlots::Free(Slot& slot) {
  gl_.DeleteVertexArray(slot.vao);
  slot.vao = 0;
}

void InstanceSlots::CloseUp() {
  end_ = 0;
  for (auto& [key, slot] : slots_) {
    slot.first = end_;
    end_ += slot.capacity;
    slot.pointed = false;
  }
}

}  // namespace fl
