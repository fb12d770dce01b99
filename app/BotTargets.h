#pragma once
// What the greedy bot steers by: waiting cones, exchange gates, holes, hazards and fail zones,
// in the order the world holds them. They are found once per scene load and then only among the
// objects created since, so a frame walks these few instead of every object of the scene.
//
// During a level objects only ever leave these layers (a unit that falls goes to the fallen
// layer), never join them, and no fail zone is added to an object that is there already: one
// that has left is skipped by the reader, one that is gone is dropped here.
#include <vector>

#include "engine/core/World.h"

class BotTargets {
 public:
  static bool Wanted(const fl::GameObject& object);

  // Brings the list up to date with the world; once a frame, before reading it.
  void Update(const fl::World& world);
  const std::vector<fl::Ref<fl::GameObject>>& objects() const { return objects_; }

 private:
  void Take(const fl::GameObject* object);

  int sceneLoads_ = -1;
  fl::ObjectId newest_;  // the last object of the world's list at the previous look
  std::vector<fl::Ref<fl::GameObject>> objects_;
};
