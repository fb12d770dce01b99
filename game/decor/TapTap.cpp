#include "game/decor/TapTap.h"

#include <cmath>

#include "engine/time/Time.h"

FL_DEFINE_TYPE(TapTap)

void TapTap::Update() {
  time += fl::Time::unscaledDeltaTime;
  fl::Transform& t = transform();
  if (t.childCount() < 2) return;
  const bool first = std::sin(20 * time) >= 0;
  t.GetChild(0)->gameObject().SetActive(first);
  t.GetChild(1)->gameObject().SetActive(!first);
}
