#pragma once
// The money counter takes in what was won. When it has less to show than the player has (a
// scene comes up after the victory's reward and the wheel's bonus were banked), coins burst from
// `from` and fly one after another into the counter's coin `to`; each that lands counts the
// figure up by its share and pops the counter, and the last one lands on the banked money.
// Money spent is shown at once. No flight starts while `cover` hides the screen.
//
// The coins, `from` and `to` are elements of one parent with the same pivot, so a coin's place
// between them is the same share of the way between their anchors and anchored positions, on a
// screen of any shape. What the counter showed last outlives the scene (shownBefore), as the
// money does: the next scene's counter counts on from there. Nothing here writes the game's own
// money label or draws from the game's random generator.
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/graphics/Pulse.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class SceneController;

class MoneyCounter : public fl::Behaviour {
  FL_TYPE(MoneyCounter, fl::Behaviour)
 public:
  fl::Ref<SceneController> SC;
  std::vector<fl::Ref<fl::RectTransform>> coins;  // the pictures that fly, hidden till they do
  fl::Ref<fl::RectTransform> from, to;
  fl::Ref<fl::CanvasGroup> cover;
  float flightSeconds = 0.6f;  // each coin's way from `from` to `to`
  float stagger = 0.07f;       // seconds between one coin's start and the next one's
  float spread = 150;          // reference pixels the coins burst apart before they gather
  float landPop = 0.3f;        // the counter's pop as a coin lands, a share of its size
  float popSeconds = 0.18f;

  // The figure the last counter showed, kept across scene loads; -1 before any showed one.
  static inline int shownBefore = -1;

  void Start() override;
  void LateUpdate() override;

  int shown() const { return shown_; }
  bool flying() const { return flying_; }

  static void Reflect(fl::TypeBuilder<MoneyCounter>& t);

 private:
  void Show(int figure);
  void Fly(float dt);
  void PlaceCoin(size_t k, float share);
  bool Covered() const;

  int shown_ = 0;
  bool flying_ = false;
  int start_ = 0, target_ = 0;  // the flight counts from start_ to target_
  size_t count_ = 0;            // coins in this flight
  size_t landed_ = 0;
  float age_ = 0;
  fl::Pulse pop_;
  fl::Vector3 rest_{1};  // the counter's own scale, which a landing swells
  std::array<char, 16> digits_{};
};
