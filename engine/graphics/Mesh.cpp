#include "engine/graphics/Mesh.h"

#include <atomic>

namespace fl {

namespace {
std::atomic<uint64_t> nextSerial{1};
}

Mesh::Mesh() : serial_(nextSerial++) {}

void Mesh::Clear() {
  vertices.clear();
  indices.clear();
  MarkChanged();
}

uint32_t Mesh::AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
  vertices.push_back({position, normal, uv});
  return uint32_t(vertices.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  const MeshVertex& va = vertices[a];
  const MeshVertex& vb = vertices[b];
  const MeshVertex& vc = vertices[c];
  const Vector3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  if (glm::dot(face, face) < 1e-14f) return;
  if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

void Mesh::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

}  // namespace fl
