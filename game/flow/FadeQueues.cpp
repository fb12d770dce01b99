#include "game/flow/FadeQueues.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace {

constexpr float kFadeRate = 8;  // share of the remaining distance per second

bool Contains(const std::vector<fl::Ref<fl::CanvasGroup>>& list, const fl::CanvasGroup* g) {
  return std::any_of(list.begin(), list.end(), [g](const auto& r) { return r.get() == g; });
}

void Erase(std::vector<fl::Ref<fl::CanvasGroup>>& list, const fl::CanvasGroup* g) {
  std::erase_if(list, [g](const auto& r) { return r.get() == g; });
}

}  // namespace

void FadeQueues::AddToFadeIn(fl::CanvasGroup* obj) {
  if (!obj) return;
  obj->gameObject().SetActive(true);
  if (!Contains(objsInFadeIn, obj)) objsInFadeIn.push_back(obj);
  obj->blocksRaycasts = true;  // takes taps at once, while still transparent
  Erase(objsInFadeOut, obj);
}

void FadeQueues::AddToFadeOut(fl::CanvasGroup* obj) {
  if (!obj) return;
  if (!Contains(objsInFadeOut, obj)) objsInFadeOut.push_back(obj);
  obj->blocksRaycasts = false;  // taps pass through at once
  Erase(objsInFadeIn, obj);
}

void FadeQueues::AnimateGUI(float dt) {
  for (size_t i = objsInFadeIn.size(); i-- > 0;) {
    fl::CanvasGroup* g = objsInFadeIn[i].get();
    if (!g) {
      objsInFadeIn.erase(objsInFadeIn.begin() + long(i));
    } else if (g->alpha < 0.99f) {
      g->alpha = fl::math::Lerp(g->alpha, 1, dt * kFadeRate);
    } else {
      objsInFadeIn.erase(objsInFadeIn.begin() + long(i));
    }
  }
  for (size_t i = objsInFadeOut.size(); i-- > 0;) {
    fl::CanvasGroup* g = objsInFadeOut[i].get();
    if (!g) {
      objsInFadeOut.erase(objsInFadeOut.begin() + long(i));
    } else if (g->alpha > 0.01f) {
      g->alpha = fl::math::Lerp(g->alpha, 0, dt * kFadeRate);
    } else {
      g->gameObject().SetActive(false);
      objsInFadeOut.erase(objsInFadeOut.begin() + long(i));
    }
  }
}

void FadeQueues::Clear() {
  objsInFadeIn.clear();
  objsInFadeOut.clear();
}
