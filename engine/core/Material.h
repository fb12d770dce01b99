#pragma once
// A shared surface description. Materials are assets: every renderer that names one sees the
// same object, so tinting it (as the level does for scoops and soft serve) tints them all.
#include <string>

#include "engine/core/Reflect.h"

namespace fl {

class Material final : public Object {
  FL_TYPE(Material, Object)
 public:
  std::string name;
  Color color;
  std::string texture;          // file under content/textures, or empty
  Vector2 textureOffset{0, 0};  // scrolled by moving belts
  Vector2 textureScale{1, 1};

  // The content file of a texture name ("belt.png" is "textures/belt.png").
  static std::string TextureFileOf(const std::string& texture) { return "textures/" + texture; }

  static void Reflect(TypeBuilder<Material>& t) {
    t.Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("textureOffset", &Material::textureOffset)
        .Field("textureScale", &Material::textureScale);
  }
};

}  // namespace fl
