#pragma once
// The 32 collision layers: their names and which pairs of them ignore each other. Every pair
// collides unless told otherwise. Content describes it in physics.json:
//
//   {"layers": ["Default", "TransparentFX", ...],       // up to 32 names, "" for unused
//    "ignore": [["Fallen_Dead", "Fallen_Dead"], [20, 8]]} // pairs by name or number
//
// The matrix filters contacts (triggers and collisions) only; queries go by their own masks.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fl {

class LayerMatrix {
 public:
  static constexpr int kLayerCount = 32;

  LayerMatrix();

  bool Collides(int a, int b) const;
  void SetIgnore(int a, int b, bool ignore = true);
  // Bit i is set when layer i collides with `layer`.
  uint32_t CollisionMask(int layer) const;
  // Back to "everything collides", names kept.
  void CollideAll();

  const std::string& LayerName(int layer) const;
  void SetLayerName(int layer, std::string name);
  // -1 for a name no layer has.
  int NameToLayer(std::string_view name) const;

  // Replaces names and matrix. Throws ContentError naming `file`, the JSON pointer and what was
  // expected there.
  void Load(const nlohmann::json& j, const std::string& file = "physics.json");
  void LoadFile(const std::filesystem::path& path);

 private:
  std::array<uint32_t, kLayerCount> masks_;
  std::array<std::string, kLayerCount> names_;
};

}  // namespace fl
