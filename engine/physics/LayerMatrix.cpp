#include "engine/physics/LayerMatrix.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/content/ContentError.h"

namespace fl {

namespace {
bool Valid(int layer) {
  return layer >= 0 && layer < LayerMatrix::kLayerCount;
}
// Unique across every matrix of the process, so a reader that cached one matrix's names never
// mistakes another's for it.
uint64_t NextRevision() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

LayerMatrix::LayerMatrix() : revision_(NextRevision()), masksRevision_(NextRevision()) {
  CollideAll();
  names_[0] = {"Default"};
  names_[1] = {"Effects"};
  names_[2] = {"NoRaycast"};
  names_[4] = {"Liquid"};
  names_[5] = {"UI"};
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
  masksRevision_ = NextRevision();
}

uint32_t LayerMatrix::CollisionMask(int layer) const {
  return Valid(layer) ? masks_[layer] : 0;
}

void LayerMatrix::CollideAll() {
  masks_.fill(~0u);
  masksRevision_ = NextRevision();
}

const std::string& LayerMatrix::LayerName(int layer) const {
  static const std::string none;
  return Valid(layer) && !names_[layer].empty() ? names_[layer].front() : none;
}

const std::vector<std::string>& LayerMatrix::LayerNames(int layer) const {
  static const std::vector<std::string> none;
  return Valid(layer) ? names_[layer] : none;
}

void LayerMatrix::SetLayerName(int layer, std::string name) {
  if (!Valid(layer)) return;
  names_[layer].clear();
  if (!name.empty()) names_[layer].push_back(std::move(name));
  revision_ = NextRevision();
}

int LayerMatrix::NameToLayer(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    for (const std::string& n : names_[i])
      if (n == name) return i;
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
      const std::string at = "/layers/" + std::to_string(i);
      const auto& entry = names[i];
      auto add = [&](const std::string& name, const std::string& pointer) {
        if (name.empty()) return;
        if (loaded.NameToLayer(name) >= 0) fail(pointer, "a name no other layer has");
        loaded.names_[i].push_back(name);
      };
      if (entry.is_string()) {
        add(entry.get<std::string>(), at);
        continue;
      }
      if (!entry.is_array()) fail(at, "a layer name or an array of names");
      for (size_t k = 0; k < entry.size(); ++k) {
        const std::string pointer = at + "/" + std::to_string(k);
        if (!entry[k].is_string() || entry[k].get<std::string>().empty())
          fail(pointer, "a layer name");
        add(entry[k].get<std::string>(), pointer);
      }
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
        // Range-checked as a wide integer first: 4294967301 must not wrap round to 5.
        layer[k] = v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < kLayerCount
                       ? int(v.get<int64_t>())
                   : v.is_string() ? loaded.NameToLayer(v.get<std::string>())
                                   : -1;
        if (!Valid(layer[k]))
          fail(at + "/" + std::to_string(k), "a layer number from 0 to 31 or a layer name");
      }
      loaded.SetIgnore(layer[0], layer[1]);
    }
  }
  *this = loaded;
  revision_ = NextRevision();
  masksRevision_ = NextRevision();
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
