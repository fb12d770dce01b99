#include "engine/render/MeshDrawList.h"

#include <algorithm>
#include <tuple>

namespace fl {

namespace {

bool SameState(const MeshDrawList::Item& a, const MeshDrawList::Item& b) {
  return a.mesh == b.mesh && a.texture == b.texture && a.mirrored == b.mirrored;
}

}  // namespace

MeshDrawList::MeshDrawList(GlState& gl) : gl_(gl), slots_(gl) {
  opaque_.reserve(1024);
  transparent_.reserve(256);
  runs_.reserve(256);
}

void MeshDrawList::Clear() {
  opaque_.clear();
  transparent_.clear();
}

void MeshDrawList::Add(const Item& item) {
  auto& list = item.instance.color.a < 1 ? transparent_ : opaque_;
  list.push_back(item);
  list.back().order = uint32_t(size());
}

void MeshDrawList::Draw() {
  runs_.clear();
  if (size() == 0) return;
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    return std::tie(a.mirrored, a.mesh, a.texture) < std::tie(b.mirrored, b.mesh, b.texture);
  });
  // Far to near; equal depths keep the scene's order (a plain sort, since a stable one would
  // take memory every frame).
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  slots_.Begin();
  Lay(opaque_, false);
  const size_t opaqueRuns = runs_.size();
  Lay(transparent_, true);
  slots_.Upload();

  gl_.Enable(GL_DEPTH_TEST, true);
  gl_.DepthFunc(GL_LESS);
  gl_.DepthMask(true);
  gl_.Enable(GL_CULL_FACE, true);
  gl_.CullFace(GL_BACK);
  gl_.Enable(GL_BLEND, false);
  DrawRuns(0, opaqueRuns);
  if (opaqueRuns < runs_.size()) {
    gl_.Enable(GL_BLEND, true);
    gl_.BlendByAlpha();
    gl_.DepthMask(false);
    DrawRuns(opaqueRuns, runs_.size());
  }
}

void MeshDrawList::Lay(const std::vector<Item>& items, bool seeThrough) {
  for (size_t i = 0; i < items.size();) {
    size_t end = i + 1;
    while (end < items.size() && SameState(items[i], items[end]))
      ++end;
    const Item& item = items[i];
    const InstanceSlots::Room room =
        slots_.Take({item.mesh->serial, item.texture, item.mirrored, seeThrough}, *item.mesh,
                    uint32_t(end - i));
    for (size_t k = i; k < end; ++k)
      slots_.At(room.first + uint32_t(k - i)) = items[k].instance;
    runs_.push_back({room.vao, item.mesh->count, GLsizei(end - i), item.texture, item.mirrored});
    i = end;
  }
}

void MeshDrawList::DrawRuns(size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    const Run& run = runs_[i];
    gl_.BindTexture(0, run.texture);
    // Triangles face outwards by cross(b - a, c - a) in a left-handed frame, so they turn
    // clockwise on screen; a mirroring scale turns them the other way.
    gl_.FrontFace(run.mirrored ? GL_CCW : GL_CW);
    gl_.BindVertexArray(run.vao);
    gl_.DrawIndexedInstances(run.indices, run.instances);
  }
}

}  // namespace fl
