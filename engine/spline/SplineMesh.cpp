#include "engine/spline/SplineMesh.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineSystem.h"

namespace fl {

FL_DEFINE_TYPE(SplineMesh)

namespace {
std::pair<uint64_t, uint64_t> Identity(const Mesh* m) {
  return m ? std::pair{m->serial(), m->revision()} : std::pair<uint64_t, uint64_t>{0, 0};
}
}  // namespace

SplineMesh::SplineMesh() : mesh_(std::make_shared<Mesh>()) {}

SplineMesh::~SplineMesh() {
  if (system_) system_->Leave(*this);
}

SplineMeshChannel& SplineMesh::GetChannel(int index) {
  const size_t i = size_t(std::max(index, 0));
  if (i >= channels.size()) channels.resize(i + 1);
  return channels[i];
}

void SplineMesh::Rebuild() {
  SplineComputer* computer = GetComponent<SplineComputer>();
  if (!computer) return;
  Build(*computer,
        computer->space == SplineSpace::World ? transform().worldToLocalMatrix() : glm::mat4(1));
}

void SplineMesh::RebuildIfChanged() {
  SplineComputer* computer = GetComponent<SplineComputer>();
  if (!computer || !computer->enabled()) return;
  const glm::mat4 worldToLocal =
      computer->space == SplineSpace::World ? transform().worldToLocalMatrix() : glm::mat4(1);
  if (Stale(*computer, worldToLocal)) Build(*computer, worldToLocal);
}

bool SplineMesh::Stale(const SplineComputer& computer, const glm::mat4& worldToLocal) const {
  if (!everBuilt_ || computer.changed() || built_.computer != computer.id() ||
      built_.computerRevision != computer.revision() || built_.space != computer.space ||
      built_.clipFrom != clipFrom || built_.clipTo != clipTo || built_.channels != channels)
    return true;
  if (computer.space == SplineSpace::World && built_.worldToLocal != worldToLocal) return true;
  for (size_t i = 0; i < channels.size(); ++i)
    if (built_.segments[i] != Identity(channels[i].Segment())) return true;
  return false;
}

void SplineMesh::Build(SplineComputer& computer, const glm::mat4& worldToLocal) {
  const bool world = computer.space == SplineSpace::World;
  builder_.Build(computer.samples(), channels, clipFrom, clipTo, world ? &worldToLocal : nullptr,
                 *mesh_);
  built_.computer = computer.id();
  built_.computerRevision = computer.revision();
  built_.space = computer.space;
  built_.worldToLocal = worldToLocal;
  built_.clipFrom = clipFrom;
  built_.clipTo = clipTo;
  built_.channels = channels;
  built_.segments.resize(channels.size());
  for (size_t i = 0; i < channels.size(); ++i)
    built_.segments[i] = Identity(channels[i].Segment());
  everBuilt_ = true;
  ++revision_;

  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!renderer) renderer = gameObject().AddComponent<MeshRenderer>();
  if (renderer->DrawnMesh().get() != mesh_.get()) renderer->SetMesh(mesh_);
}

void SplineMesh::LiveChanged(bool live) {
  if (live) {
    gameObject().world().AddSystem<SplineSystem>().Join(*this);
  } else if (system_) {
    // The mesh stays as it is from now on: after undrawn frames that must be the spline as it
    // stands, not as it was at the last frame drawn. An object on its way out shows nothing.
    if (system_->behind() && !gameObject().destroyPending()) RebuildIfChanged();
    system_->Leave(*this);
  }
}

}  // namespace fl
