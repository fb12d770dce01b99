#pragma once
// Meshes as the GPU holds them: vertex and index buffers (and a vertex array that reads them)
// per mesh, uploaded on first use and again whenever the mesh's revision moves on (a rebuilt
// spline mesh). Entries of meshes that nobody holds any more are freed by Sweep().
#include <memory>
#include <unordered_map>

#include "engine/graphics/Mesh.h"
#include "engine/render/GlState.h"

namespace fl {

class GpuMeshCache {
 public:
  struct Entry {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    uint64_t serial = 0;  // the mesh's
    uint64_t revision = 0;
    glm::vec3 boundsMin{0}, boundsMax{0};  // the mesh's own box, in its local space
    std::weak_ptr<const Mesh> mesh;
  };

  explicit GpuMeshCache(GlState& gl) : gl_(gl) {}
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  // The mesh ready to draw; null when it has no triangles.
  const Entry* Get(const std::shared_ptr<const Mesh>& mesh);
  // Points the bound vertex array's vertex inputs (locations 0 to 2) and indices at the mesh.
  static void PointVertices(GlState& gl, const Entry& e);
  void Sweep();
  size_t size() const { return entries_.size(); }

 private:
  void Upload(Entry& e, const Mesh& mesh);
  void Free(Entry& e);
  GlState& gl_;
  std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace fl
