#pragma once
// Draws a mesh with a material at its object's transform (scale, mirroring and parents
// included) while the object is active and the renderer enabled. The mesh is one of the
// built-in shapes, or one built at run time (spline meshes), which then replaces the shape.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Material.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/PrimitiveType.h"

namespace fl {

class MeshRenderer final : public Component {
  FL_TYPE(MeshRenderer, Component)
 public:
  PrimitiveType mesh = PrimitiveType::Box;
  Ref<Material> material;   // none: plain white
  Color color{1, 1, 1, 1};  // multiplies the material's colour, for one object only

  // A mesh built at run time; null goes back to the shape.
  void SetMesh(std::shared_ptr<const Mesh> built) { built_ = std::move(built); }
  // What is drawn: the built mesh, else the shape's; null when there is nothing to draw.
  const std::shared_ptr<const Mesh>& DrawnMesh() const;
  // No built mesh: the shape is drawn.
  bool DrawsShape() const { return !built_; }
  // The colour drawn: the material's (white without one) times the tint.
  Color DrawnColor() const;

  static void Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("color", &MeshRenderer::color);
  }

 private:
  std::shared_ptr<const Mesh> built_;
};

}  // namespace fl
