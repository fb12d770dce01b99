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
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ibo);
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  }
  if (e.revision != mesh->revision()) Upload(e, *mesh);
  return &e;
}

void GpuMeshCache::Upload(Entry& e, const Mesh& mesh) {
  glBindVertexArray(e.vao);
  glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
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
  glDeleteBuffers(1, &e.vbo);
  glDeleteBuffers(1, &e.ibo);
  glDeleteVertexArrays(1, &e.vao);
}

}  // namespace fl
