#pragma once
// Bends segment meshes along a sampled curve: the geometry of a spline mesh, apart from the
// component that decides when to build it.
//
// Each channel's `count` copies share the clipped part of the curve by length, in equal pieces;
// a vertex at depth z of its segment lands on the curve at the same share of its piece, moved
// across by its x and y in the curve's frame (see SplineMeshChannel.h). Copies keep the
// segment's vertex order, so a mesh of n vertices gives count * n, and its triangles' winding.
// A curve with nothing left between the clip fractions gives an empty mesh.
#include <span>

#include "engine/graphics/Mesh.h"
#include "engine/spline/SplineMeshChannel.h"
#include "engine/spline/SplineSample.h"

namespace fl {

class SplineMeshBuilder {
 public:
  // Replaces `out` (its storage is reused). `toMesh` takes the samples' space into the mesh's;
  // null when they are the same.
  static void Build(std::span<const SplineSample> samples,
                    std::span<const SplineMeshChannel> channels, float clipFrom, float clipTo,
                    const glm::mat4* toMesh, Mesh& out);
};

}  // namespace fl
