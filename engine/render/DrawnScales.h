#pragma once
// The squashes and stretches of one frame's picture (DrawnScale). Each frame it gathers, from
// the world's roster of drawn scales (ComponentRoster) rather than from every object, the
// objects whose drawn scale is not plain; a mesh under one of them is drawn through that scale,
// about the object's origin in its axes. With none gathered, nothing is walked per mesh. Storage
// is kept between frames.
#include <vector>

#include <glm/glm.hpp>

namespace fl {

class GameObject;
class Transform;
class World;

class DrawnScales {
 public:
  void Begin(const World& world);
  // `model` of a mesh of `object`, as it is to be drawn.
  glm::mat4 Apply(const GameObject& object, const glm::mat4& model) const;
  size_t count() const { return scaled_.size(); }

 private:
  struct Scaled {
    const Transform* origin;
    glm::mat4 stretch;  // world to world: into the object's frame, scaled, and back
  };
  std::vector<Scaled> scaled_;
};

}  // namespace fl
