#include "engine/spline/SplineSystem.h"

#include "engine/core/World.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"

namespace fl {

// Each member keeps its slot in the list, so leaving is a swap with the last one.
template <class T>
void SplineSystem::Add(std::vector<T*>& list, T& member) {
  member.system_ = this;
  member.systemSlot_ = list.size();
  list.push_back(&member);
}
template <class T>
void SplineSystem::Drop(std::vector<T*>& list, T& member) {
  const size_t slot = member.systemSlot_;
  list[slot] = list.back();
  list[slot]->systemSlot_ = slot;
  list.pop_back();
  member.system_ = nullptr;
}

SplineSystem::SplineSystem(World& world) {
  // Samples are brought up to date by whoever reads them, and meshes only matter to a picture:
  // a frame nobody draws leaves both for later.
  hook_ = world.phases().Add(Phase::PreDraw, PhaseOrder::kSystem, [this, &world] {
    if (world.frameDrawn())
      RebuildChanged();
    else
      behind_ = true;
  });
}

SplineSystem::~SplineSystem() {
  for (SplineComputer* c : computers_)
    c->system_ = nullptr;
  for (SplineMesh* m : meshes_)
    m->system_ = nullptr;
}

void SplineSystem::RebuildChanged() {
  behind_ = false;
  // Indexes, not iterators: a mesh may add a renderer to its object as it builds.
  for (size_t i = 0; i < computers_.size(); ++i)
    if (computers_[i]->changed()) computers_[i]->Resample();
  for (size_t i = 0; i < meshes_.size(); ++i)
    meshes_[i]->RebuildIfChanged();
}

void SplineSystem::Join(SplineComputer& computer) {
  if (!computer.system_) Add(computers_, computer);
}
void SplineSystem::Leave(SplineComputer& computer) {
  if (computer.system_ == this) Drop(computers_, computer);
}
void SplineSystem::Join(SplineMesh& mesh) {
  if (!mesh.system_) Add(meshes_, mesh);
}
void SplineSystem::Leave(SplineMesh& mesh) {
  if (mesh.system_ == this) Drop(meshes_, mesh);
}

}  // namespace fl
