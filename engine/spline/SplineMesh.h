#pragma once
// The mesh of a spline: channels of segment meshes repeated along the curve of the
// SplineComputer on the same object (see SplineMeshChannel.h and SplineMeshBuilder.h), between
// the clip fractions, handed to the object's MeshRenderer (added if the object has none).
//
// It is rebuilt in the pre-draw phase of a frame that is drawn when its computer was resampled,
// its channels, clip range or segment meshes changed, or, for a world-space computer, its object
// moved (the mesh is built in the object's frame, so world-space points must be carried back
// into it); or at once by Rebuild(). While this component or its computer is disabled the mesh
// stays as it is.
//
// Removing the computer and this component leaves the renderer holding the last mesh built: a
// plain static mesh that moves with the object.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Mesh.h"
#include "engine/spline/SplineMeshBuilder.h"
#include "engine/spline/SplineMeshChannel.h"
#include "engine/spline/SplineSpace.h"

namespace fl {

class SplineComputer;
class SplineSystem;

class SplineMesh final : public Component {
  FL_TYPE(SplineMesh, Component)
 public:
  std::vector<SplineMeshChannel> channels;
  // The part of the curve that is covered, as fractions of the computer's points; the two may
  // come in either order and are clamped to [0, 1].
  float clipFrom = 0;
  float clipTo = 1;

  SplineMesh();
  ~SplineMesh() override;

  int channelCount() const { return int(channels.size()); }
  // Channel `index`; asking past the end adds default channels up to it (a negative index
  // means the first), so a template that forgot its channel shows it rather than crashing.
  SplineMeshChannel& GetChannel(int index);
  void SetClipRange(float from, float to) {
    clipFrom = from;
    clipTo = to;
  }

  // Builds now (resampling the computer first if its points changed). Without a computer on
  // the object the mesh stays as it is.
  void Rebuild();
  // The mesh built here; the renderer shares it.
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  // Builds so far.
  uint64_t revision() const { return revision_; }

  static void Reflect(TypeBuilder<SplineMesh>& t) {
    t.Field("channels", &SplineMesh::channels)
        .Field("clipFrom", &SplineMesh::clipFrom)
        .Field("clipTo", &SplineMesh::clipTo)
        .Operation("Rebuild", &SplineMesh::Rebuild);
  }

 protected:
  // In the world's SplineSystem exactly while live.
  void LiveChanged(bool live) override;

 private:
  friend class SplineSystem;
  // What the last build was made from, to tell whether the next frame needs another.
  struct Built {
    ObjectId computer;
    uint64_t computerRevision = 0;
    SplineSpace space = SplineSpace::Local;
    glm::mat4 worldToLocal{1};
    float clipFrom = 0, clipTo = 1;
    std::vector<SplineMeshChannel> channels;
    std::vector<std::pair<uint64_t, uint64_t>> segments;  // serial and revision per channel
  };
  void RebuildIfChanged();
  bool Stale(const SplineComputer& computer, const glm::mat4& worldToLocal) const;
  void Build(SplineComputer& computer, const glm::mat4& worldToLocal);

  std::shared_ptr<Mesh> mesh_;
  SplineMeshBuilder builder_;
  Built built_;
  bool everBuilt_ = false;
  uint64_t revision_ = 0;
  SplineSystem* system_ = nullptr;
  size_t systemSlot_ = 0;
};

}  // namespace fl
