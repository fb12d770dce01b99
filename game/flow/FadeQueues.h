#pragma once
// The fade engine behind every screen change: groups queued to fade in (towards alpha 1, taking
// taps at once) or out (towards 0, then deactivated). Fades run on real time, so they keep
// their pace at any time scale, 0 included. A group is in at most one queue.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

class FadeQueues {
 public:
  std::vector<fl::Ref<fl::CanvasGroup>> objsInFadeIn;
  std::vector<fl::Ref<fl::CanvasGroup>> objsInFadeOut;

  void AddToFadeIn(fl::CanvasGroup* obj);
  void AddToFadeOut(fl::CanvasGroup* obj);
  // One frame of every fade, with the frame's real (unscaled) delta.
  void AnimateGUI(float unscaledDeltaTime);
  void Clear();
};
