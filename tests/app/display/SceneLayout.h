#pragma once
// Where content puts an interface element: reads the anchors of every element on the path from
// scene.json and places them with the engine's own layout, for a screen of the given size.
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace frostline::testing {

inline nlohmann::json ReadJson(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file);
  return nlohmann::json::parse(in);
}

// "#RRGGBB" as a colour.
inline fl::Color HexColor(const std::string& hex) {
  const auto channel = [&](int i) { return float(std::stoi(hex.substr(i, 2), nullptr, 16)) / 255; };
  return {channel(1), channel(3), channel(5), 1};
}

inline const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (const auto& c : object["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

inline fl::Vector2 Vec(const nlohmann::json& c, const char* key, fl::Vector2 fallback) {
  if (!c.contains(key)) return fallback;
  return {c[key][0].get<float>(), c[key][1].get<float>()};
}

// The rectangle of "Canvas/Group/Element" on a width x height screen.
inline fl::Rect ElementRect(const nlohmann::json& scene, const std::string& path, float width,
                            float height) {
  std::stringstream parts(path);
  std::string name;
  const nlohmann::json* level = &scene["objects"];
  const nlohmann::json* object = nullptr;
  fl::Rect rect{0, 0, width, height};
  float scale = 1;
  while (std::getline(parts, name, '/')) {
    object = nullptr;
    for (const auto& o : *level)
      if (o.value("name", "") == name) object = &o;
    if (!object) throw std::runtime_error("no " + name + " on the way to " + path);
    if (const auto* c = Component(*object, "Canvas")) {
      fl::Canvas canvas;
      canvas.referenceResolution = Vec(*c, "referenceResolution", canvas.referenceResolution);
      canvas.matchWidthOrHeight = c->value("matchWidthOrHeight", canvas.matchWidthOrHeight);
      scale = canvas.ScaleFor(width, height);
    } else if (const auto* c = Component(*object, "RectTransform")) {
      fl::RectTransform rt;
      rt.anchorMin = Vec(*c, "anchorMin", rt.anchorMin);
      rt.anchorMax = Vec(*c, "anchorMax", rt.anchorMax);
      rt.pivot = Vec(*c, "pivot", rt.pivot);
      rt.sizeDelta = Vec(*c, "sizeDelta", rt.sizeDelta);
      rt.anchoredPosition = Vec(*c, "anchoredPosition", rt.anchoredPosition);
      rect = rt.Place(rect, scale);
    }
    if (!object->contains("children")) break;
    level = &(*object)["children"];
  }
  if (std::getline(parts, name, '/')) throw std::runtime_error(path + " goes past a leaf");
  return rect;
}

}  // namespace frostline::testing
