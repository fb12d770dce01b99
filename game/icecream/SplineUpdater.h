#pragma once
// Keeps a continuous strand of soft serve or syrup on the cones it was laid over. Every point
// remembers the cone it landed on and where on it, so each frame the strand is rebuilt from
// where those cones are now: it sways and stretches with the column. When a cone leaves the
// column the strand is cut there: SeparateObj leaves the cone's part on it as a frozen piece,
// RemoveObj just drops that part; whatever lay beyond the cone goes on as a strand of its own.
//
// localPos[j] and transforms[j] always describe point j together, in the order the nozzle laid
// them (reversed once when the nozzle lost the column). A strand with no points left removes
// itself at its next update.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"

class SplineUpdater : public fl::Behaviour {
  FL_TYPE(SplineUpdater, fl::Behaviour)
 public:
  std::vector<fl::Vector3> localPos;               // point j in the frame of transforms[j]
  std::vector<fl::Ref<fl::Transform>> transforms;  // the cone (its root) point j lies on
  fl::Ref<fl::GameObject> prefab;                  // the strand template, for the pieces cut off
  bool reversed = false;

  void Update() override { Setup(); }

  // Rebuilds the strand from its cones; the per-frame update, also run once on a frozen piece.
  void Setup();
  // Turns the point order round, once in a strand's life.
  void Reverse();
  // Cuts the strand at `obj` (a cone's root) and drops the cone's points.
  void RemoveObj(fl::Transform* obj);
  // Cuts the strand at `obj` and leaves the cone's points on it as a frozen piece.
  void SeparateObj(fl::Transform* obj);

  static void Reflect(fl::TypeBuilder<SplineUpdater>& t) {
    t.Field("localPos", &SplineUpdater::localPos)
        .Field("transforms", &SplineUpdater::transforms)
        .Field("prefab", &SplineUpdater::prefab)
        .Field("reversed", &SplineUpdater::reversed)
        .Operation("Reverse", &SplineUpdater::Reverse);
  }

 private:
  // A new strand from the template at the given pose, following a copy of this one's points.
  SplineUpdater* MakeTail(const fl::Vector3& position, const fl::Quaternion& rotation) const;
  // Drops entries from the end until the last one lies on obj; its index, or -1 when obj has
  // none (and nothing is left).
  int TrimTo(const fl::Transform* obj);
  void EraseAt(size_t j);
  // Hands the cones beyond index k over to `tail`, which then keeps only those entries.
  void GiveBeyond(int k, SplineUpdater& tail) const;
  bool HasPointsOn(const fl::Transform* obj) const;
  void DropVanishedCones();

  fl::Ref<fl::SplineComputer> SC;
  fl::Ref<fl::SplineMesh> SM;
  std::vector<fl::SplinePoint> points;  // rebuilt every frame into the same storage
};
