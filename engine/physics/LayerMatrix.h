#pragma once
// The 32 collision layers: their names and which pairs of them ignore each other. Every pair
// collides unless told otherwise. Content describes it in physics.json:
//
//   {"layers": ["Default", ["DropZone", "Enemy"], ...], // up to 32 names, "" for unused
//    "ignore": [["Fallen", "Fallen"], [20, 8]]}          // pairs by name or number
//
// A layer may carry several names when parts of the game read it differently (the same layer
// may be a hole to one kind of object and a body to fight to another); any of them finds it.
//
// The matrix filters contacts (triggers and collisions) only; queries go by their own masks.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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

  // The layer's first name.
  const std::string& LayerName(int layer) const;
  const std::vector<std::string>& LayerNames(int layer) const;
  void SetLayerName(int layer, std::string name);
  // -1 for a name no layer has.
  int NameToLayer(std::string_view name) const;
  // Changes whenever names are set or loaded, so readers can cache what they looked up.
  uint64_t revision() const { return revision_; }
  // Changes whenever which layers collide may have changed, so readers can cache the masks.
  uint64_t masksRevision() const { return masksRevision_; }

  // Replaces names and matrix. Throws ContentError naming `file`, the JSON pointer and what was
  // expected there.
  void Load(const nlohmann::json& j, const std::string& file = "physics.json");
  void LoadFile(const std::filesystem::path& path);

 private:
  std::array<uint32_t, kLayerCount> masks_;
  std::array<std::vector<std::string>, kLayerCount> names_;
  uint64_t revision_;
  uint64_t masksRevision_;
};

}  // namespace fl
