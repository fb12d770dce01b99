// Component headers declare fields and operations without the JSON library: it is parsed only
// by the translation units that read or write JSON themselves. This file fails to compile if one
// of these headers pulls the whole library in again.
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/SceneController.h"
#include "game/icecream/IceCreamController.h"
#include "game/icecream/MachineController.h"

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "a component header includes <nlohmann/json.hpp>; include <nlohmann/json_fwd.hpp> there"
#endif

#include <gtest/gtest.h>

TEST(LightHeadersTest, ComponentHeadersLeaveTheJsonLibraryOut) {
  // The check is the compilation above; this only makes it part of the test run.
  EXPECT_NE(SceneController::StaticType().FindField("money"), nullptr);
}
