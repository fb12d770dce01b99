#include "engine/render/GpuMeshCache.h"

#include <cstddef>

namespace fl {

GpuMeshCache::~GpuMeshCache() {
  for (auto& [serial, e] : entries_)
    Free(e);
}

const GpuMeshCache::Entry* GpuMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh || mesh->indices.empty()) return nullptr;
  auto [it, added] = entries_.try_emplace(mesh->serial());
  Entry& e = it->second;
  if (added) {
    e.mesh = mesh;
    e.serial = mesh->serial();
    gl_.Call(glGenVertexArrays, 1, &e.vao);
    gl_.Call(glGenBuffers, 1, &e.vbo);
    gl_.Call(glGenBuffers, 1, &e.ibo);
    gl_.BindVertexArray(e.vao);
    PointVertices(gl_, e);
  }
  if (e.revision != mesh->revision()) Upload(e, *mesh);
  return &e;
}

void GpuMeshCache::PointVertices(GlState& gl, const Entry& e) {
  gl.BindArrayBuffer(e.vbo);
  gl.Call(glBindBuffer, GL_ELEMENT_ARRAY_BUFFER, e.ibo);
  const GLsizei stride = sizeof(MeshVertex);
  gl.VertexAttribute(0, 3, stride, offsetof(MeshVertex, position), false);
  gl.VertexAttribute(1, 3, stride, offsetof(MeshVertex, normal), false);
  gl.VertexAttribute(2, 2, stride, offsetof(MeshVertex, uv), false);
}

void GpuMeshCache::Upload(Entry& e, const Mesh& mesh) {
  gl_.BindVertexArray(e.vao);
  gl_.BindArrayBuffer(e.vbo);
  gl_.BufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(MeshVertex), mesh.vertices.data(),
                 GL_STATIC_DRAW);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(uint32_t),
                 mesh.indices.data(), GL_STATIC_DRAW);
  e.count = GLsizei(mesh.indices.size());
  e.revision = mesh.revision();
  e.boundsMin = e.boundsMax = mesh.vertices.empty() ? Vector3(0) : mesh.vertices[0].position;
  for (const MeshVertex& v : mesh.vertices) {
    e.boundsMin = glm::min(e.boundsMin, v.position);
    e.boundsMax = glm::max(e.boundsMax, v.position);
  }
}

void GpuMeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GpuMeshCache::Free(Entry& e) {
  gl_.DeleteBuffer(e.vbo);
  gl_.DeleteBuffer(e.ibo);
  gl_.DeleteVertexArray(e.vao);
}

}  // namespace fl
