#include "engine/physics/LayerMatrix.h"

#include <fstream>

#include "engine/content/ContentError.h"

namespace fl {

namespace {
bool Valid(int layer) {
  return layer >= 0 && layer < LayerMatrix::kLayerCount;
}
}  // namespace

LayerMatrix::LayerMatrix() {
  CollideAll();
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

bool LayerMatrix::Collides(int a, int b) const {
  if (!Valid(a) || !Valid(b)) return false;
  return (masks_[a] >> b) & 1u;
}

void LayerMatrix::SetIgnore(int a, int b, bool ignore) {
  if (!Valid(a) || !Valid(b)) return;
  if (ignore) {
    masks_[a] &= ~(1u << b);
    masks_[b] &= ~(1u << a);
  } else {
    masks_[a] |= 1u << b;
    masks_[b] |= 1u << a;
  }
}

uint32_t LayerMatrix::CollisionMask(int layer) const {
  return Valid(layer) ? masks_[layer] : 0;
}

void LayerMatrix::CollideAll() {
  masks_.fill(~0u);
}

const std::string& LayerMatrix::LayerName(int layer) const {
  static const std::string none;
  return Valid(layer) ? names_[layer] : none;
}

void LayerMatrix::SetLayerName(int layer, std::string name) {
  if (Valid(layer)) names_[layer] = std::move(name);
}

int LayerMatrix::NameToLayer(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

void LayerMatrix::Load(const nlohmann::json& j, const std::string& file) {
  auto fail = [&](const std::string& pointer, const std::string& expected) {
    throw ContentError(file, pointer, expected);
  };
  if (!j.is_object()) fail("", "an object with \"layers\" and \"ignore\"");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "layers" && it.key() != "ignore")
      fail("/" + it.key(), "\"layers\" or \"ignore\"");
  LayerMatrix loaded;
  if (j.contains("layers")) {
    const auto& names = j["layers"];
    if (!names.is_array() || names.size() > size_t(kLayerCount))
      fail("/layers", "an array of at most 32 layer names");
    loaded.names_.fill({});
    for (size_t i = 0; i < names.size(); ++i) {
      if (!names[i].is_string()) fail("/layers/" + std::to_string(i), "a layer name");
      loaded.names_[i] = names[i].get<std::string>();
    }
  }
  if (j.contains("ignore")) {
    const auto& pairs = j["ignore"];
    if (!pairs.is_array()) fail("/ignore", "an array of layer pairs");
    for (size_t i = 0; i < pairs.size(); ++i) {
      const std::string at = "/ignore/" + std::to_string(i);
      if (!pairs[i].is_array() || pairs[i].size() != 2) fail(at, "a pair of layers");
      int layer[2];
      for (size_t k = 0; k < 2; ++k) {
        const auto& v = pairs[i][k];
        layer[k] = v.is_number_integer() ? v.get<int>()
                   : v.is_string()       ? loaded.NameToLayer(v.get<std::string>())
                                         : -1;
        if (!Valid(layer[k]))
          fail(at + "/" + std::to_string(k), "a layer number from 0 to 31 or a layer name");
      }
      loaded.SetIgnore(layer[0], layer[1]);
    }
  }
  *this = loaded;
}

void LayerMatrix::LoadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  const std::string file = path.filename().string();
  if (!in) throw ContentError(file, "", "a readable file");
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) throw ContentError(file, "", "well-formed JSON");
  Load(j, file);
}

}  // namespace fl
