#pragma once
// Rebuilds a world's splines in the pre-draw phase, after every script and animation of the
// frame has moved points, so each changed spline is sampled once a frame and its mesh is
// rebuilt once, just before drawing. Computers go first, then the meshes that follow them.
// In a frame the world will not draw (World::frameDrawn) nothing is rebuilt: a mesh catches up
// in the next frame that is drawn, or as it leaves (see SplineMesh), and samples whenever read.
//
// Made on demand by the first live spline component of a world (World::AddSystem); like any
// system it then joins the frame from the next frame on, so a world's very first spline, if it
// appears in the middle of a frame, is first rebuilt a frame later unless Rebuild() is called.
// Active, enabled components take part; the rest are left as they are.
#include <vector>

#include "engine/core/FramePhases.h"
#include "engine/core/WorldSystem.h"

namespace fl {

class SplineComputer;
class SplineMesh;
class World;

class SplineSystem final : public WorldSystem {
 public:
  explicit SplineSystem(World& world);
  ~SplineSystem() override;

  // The pre-draw work; tests call it directly.
  void RebuildChanged();

  void Join(SplineComputer& computer);
  void Leave(SplineComputer& computer);
  void Join(SplineMesh& mesh);
  void Leave(SplineMesh& mesh);
  size_t computerCount() const { return computers_.size(); }
  size_t meshCount() const { return meshes_.size(); }
  // A frame went undrawn since the last rebuild: meshes may be older than their splines.
  bool behind() const { return behind_; }

 private:
  template <class T>
  void Add(std::vector<T*>& list, T& member);
  template <class T>
  void Drop(std::vector<T*>& list, T& member);

  PhaseHook hook_;
  std::vector<SplineComputer*> computers_;
  std::vector<SplineMesh*> meshes_;
  bool behind_ = false;
};

}  // namespace fl
