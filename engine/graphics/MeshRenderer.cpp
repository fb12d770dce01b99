#include "engine/graphics/MeshRenderer.h"

#include "engine/graphics/Primitives.h"

namespace fl {

const std::shared_ptr<const Mesh>& MeshRenderer::DrawnMesh() const {
  return built_ ? built_ : PrimitiveMesh(mesh);
}

Color MeshRenderer::DrawnColor() const {
  const Material* m = material.get();
  const Color base = m ? m->color : Color{};
  return {base.r * color.r, base.g * color.g, base.b * color.b, base.a * color.a};
}

}  // namespace fl
