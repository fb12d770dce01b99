#pragma once
// What the greedy bot steers by (waiting cones, gates, scoops, pads, free planks, machine heads,
// holes, hazards and fail zones), in the order the world holds them. They are found once per
// scene load and then only among the objects created since, so a frame walks these few instead
// of every object of the scene.
//
// During a level objects only ever leave these layers (a unit that falls goes to the fallen
// layer, a plank taken by a soldier to the taken one), never join them, and no fail zone or
// machine is added to an object that is there already: one that has left is skipped by the
// reader, one that is gone is dropped here.
#include <vector>

#include "engine/core/World.h"

class BotTargets {
 public:
  // How much the column wants to pass through an object, by what it is: more than 0 draws the
  // column to it, less than 0 keeps it away, 0 leaves it out. A machine counts where its head is.
  struct Sense {
    float weight = 0;
    float x = 0;
    float reach = 0;            // beyond the object's own half width
    bool leaderOnly = false;    // only the leader meets it (the units run through)
    bool forEveryCone = false;  // it adds to every cone that runs through it, not one
  };
  // `x` is the object's own world x, which the caller has at hand (it is not needed to tell
  // whether an object is wanted at all).
  static Sense SenseOf(const fl::GameObject& object, float x);
  static bool Wanted(const fl::GameObject& object) { return SenseOf(object, 0).weight != 0; }

  // Brings the list up to date with the world; once a frame, before reading it.
  void Update(const fl::World& world);
  const std::vector<fl::Ref<fl::GameObject>>& objects() const { return objects_; }

 private:
  void Take(const fl::GameObject* object);

  int sceneLoads_ = -1;
  fl::ObjectId newest_;  // the last object of the world's list at the previous look
  std::vector<fl::Ref<fl::GameObject>> objects_;
};
