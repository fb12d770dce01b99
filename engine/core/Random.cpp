#include "engine/core/Random.h"

#include <mutex>

#include "engine/core/Mutex.h"
#include "engine/core/RandomStream.h"

namespace fl {
namespace {

struct Generator {
  // Draws from a worker thread must not tear the state; the order across threads is still
  // up to the scheduler, so reproducible code draws from one thread.
  Mutex mutex;
  RandomStream stream{Random::kDefaultSeed};
};

Generator& State() {
  static Generator generator;
  return generator;
}

// One draw of the shared sequence, whole under the lock.
template <class Draw>
auto Locked(Draw draw) {
  Generator& g = State();
  std::lock_guard lock(g.mutex);
  return draw(g.stream);
}

}  // namespace

void Random::InitState(uint32_t seed) {
  Locked([seed](RandomStream& s) {
    s.Seed(seed);
    return 0;
  });
}

int Random::Range(int min, int max) {
  return Locked([=](RandomStream& s) { return s.Range(min, max); });
}

float Random::Value() {
  return Locked([](RandomStream& s) { return s.Value(); });
}

float Random::Range(float min, float max) {
  return Locked([=](RandomStream& s) { return s.Range(min, max); });
}

Vector3 Random::OnUnitSphere() {
  return Locked([](RandomStream& s) { return s.OnUnitSphere(); });
}

Vector3 Random::InsideUnitSphere() {
  return Locked([](RandomStream& s) { return s.InsideUnitSphere(); });
}

Quaternion Random::Rotation() {
  return Locked([](RandomStream& s) { return s.Rotation(); });
}

}  // namespace fl
