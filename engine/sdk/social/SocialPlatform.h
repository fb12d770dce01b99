#pragma once
// Stand-in for the social-platform SDK the game boots: the same three calls, no network. An
// initialisation completes on the next frame, as the real one completes asynchronously.
#include <functional>

namespace fl::sdk {

class SocialPlatform {
 public:
  using InitCallback = std::function<void()>;
  using HideCallback = std::function<void(bool isGameShown)>;

  static bool IsInitialized() { return initialized_; }
  static void Init(InitCallback onInitComplete, HideCallback onHide);
  static void ActivateApp();

  // Advances a pending initialisation; the world calls this once a frame.
  static void Tick();
  // For tests and tools: whether the next initialisation succeeds, and what happened so far.
  static inline bool failInitialisation = false;
  static int activations() { return activations_; }
  static void Reset();

 private:
  static inline bool initialized_ = false;
  static inline bool pending_ = false;
  static inline int activations_ = 0;
  static inline InitCallback onInit_;
  static inline HideCallback onHide_;
};

}  // namespace fl::sdk
