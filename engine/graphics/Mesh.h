#pragma once
// Triangles in an object's local space, as the renderer draws them. Every triangle winds so that
// cross(b - a, c - a) points out of the surface; the renderer culls the other side. Shared
// primitives never change. A mesh built at run time (a spline mesh) calls MarkChanged() after
// each rebuild so the renderer uploads it again.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace fl {

struct MeshVertex {
  Vector3 position{0, 0, 0};
  Vector3 normal{0, 1, 0};
  Vector2 uv{0, 0};
};

class Mesh {
 public:
  Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;

  // Never reused, so the renderer can tell a new mesh from one that took an old one's address.
  uint64_t serial() const { return serial_; }
  uint64_t revision() const { return revision_; }
  void MarkChanged() { ++revision_; }
  void Clear();

  uint32_t AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv);
  // Adds a triangle, turning it round when needed so that it faces the way its vertex normals
  // point; degenerate triangles (a sphere's poles) are dropped.
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Two triangles a-b-c and a-c-d.
  void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

 private:
  uint64_t serial_;
  uint64_t revision_ = 1;
};

}  // namespace fl
