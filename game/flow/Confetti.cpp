#include "game/flow/Confetti.h"

#include <cmath>

#include "engine/input/Input.h"

FL_DEFINE_TYPE(Confetti)

void Confetti::Launch() {
  if (!right || !left) return;
  float a = std::abs(right->transform().localPosition.x);
  const float aspect = float(fl::Screen::height) / float(fl::Screen::width);
  if (aspect < 1.7777778f) a = a / aspect * 1.7777778f;
  fl::Vector3& r = right->transform().localPosition;
  fl::Vector3& l = left->transform().localPosition;
  r = {a, r.y, r.z};
  l = {-a, l.y, l.z};
  right->SetActive(true);
  left->SetActive(true);
}
