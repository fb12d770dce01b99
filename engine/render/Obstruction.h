#pragma once
// Which scenery stands in the way of what the player watches. Each frame it gathers where on the
// screen every active SeeThroughFocus is (the box round its ball, and how far from the eye its
// far side is), from the world's roster of them (ComponentRoster) rather than from every object;
// a mesh under a SeeThrough whose own box covers one of those places on the screen while some of
// it is nearer the eye than that focus is in the way, and is drawn see-through. The test works on
// screen boxes, so it errs towards fading: a beam over a gap between two watched things fades with
// them. Storage is kept between frames.
#include <vector>

#include <glm/glm.hpp>

namespace fl {

class GameObject;
class World;

class Obstruction {
 public:
  void Begin(const World& world, const glm::mat4& viewProjection);
  // The alpha to draw a mesh of `object` at, placed by `model`, with this box in its own space.
  float Alpha(const GameObject& object, const glm::mat4& model, const glm::vec3& boundsMin,
              const glm::vec3& boundsMax, float alpha) const;
  size_t focusCount() const { return areas_.size(); }

 private:
  struct Area {
    glm::vec2 min, max;       // on the screen, -1 to 1 across
    float nearest, farthest;  // from the eye
  };
  // The screen box of a box in the scene; false when it is wholly behind the eye.
  bool Project(const glm::mat4& toClip, const glm::vec3& lo, const glm::vec3& hi, Area& out) const;

  std::vector<Area> areas_;
  glm::mat4 viewProjection_{1};
};

}  // namespace fl
