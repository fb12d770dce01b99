#pragma once
// Bends segment meshes along a sampled curve: the geometry of a spline mesh, apart from the
// component that decides when to build it.
//
// Each channel's `count` copies share the clipped part of the curve by length, in equal pieces;
// a vertex at depth z of its segment lands on the curve at the same share of its piece, moved
// across by its x and y in the curve's frame (see SplineMeshChannel.h). Copies keep the
// segment's vertex order, so a mesh of n vertices gives count * n, and its triangles' winding.
// A curve with nothing left between the clip fractions gives an empty mesh.
//
// The vertices of a segment sit on a few depths (the rings of a sphere or a cylinder), so the
// curve is looked up once per depth and copy, and its frame carried into the mesh's space
// there, not once per vertex. The builder keeps its working storage from one build to the next.
#include <span>
#include <vector>

#include "engine/graphics/Mesh.h"
#include "engine/spline/SplineMeshChannel.h"
#include "engine/spline/SplineSample.h"

namespace fl {

class SplineMeshBuilder {
 public:
  // Replaces `out` (its storage is reused). `toMesh` takes the samples' space into the mesh's;
  // null when they are the same.
  void Build(std::span<const SplineSample> samples, std::span<const SplineMeshChannel> channels,
             float clipFrom, float clipTo, const glm::mat4* toMesh, Mesh& out);

 private:
  // A segment vertex turned by the channel's rotation, with the depth it sits on.
  struct Vertex {
    Vector3 position, normal;
    Vector2 uv;
    uint32_t depth;
  };
  // The curve at one depth of the copy being laid, in the mesh's space: the point, the axes a
  // position is built on and the axes a normal is built on.
  struct Frame {
    Vector3 position, right, up;
    Vector3 normalRight, normalUp, normalAlong;
    float size;
  };
  // Fills vertices_ and shares_ (each depth's share of the segment's length, ascending).
  void Prepare(const Mesh& segment, const Quaternion& rotation);

  std::vector<Vertex> vertices_;
  std::vector<float> shares_;
  std::vector<Frame> frames_;
};

}  // namespace fl
