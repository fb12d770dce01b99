#include "game/GameTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/Ui.h"

#include "game/combat/Ending.h"
#include "game/combat/SoldierController.h"
#include "game/crowd/Hand.h"
#include "game/crowd/LookAtCam.h"
#include "game/crowd/PlayerController.h"
#include "game/decor/Wiggle.h"
#include "game/flow/AdManager.h"
#include "game/flow/Confetti.h"
#include "game/flow/SceneController.h"
#include "game/icecream/IceCreamController.h"
#include "game/icecream/Seller.h"

void RegisterGameTypes() {
  for (const fl::TypeInfo* t :
       {&SceneController::StaticType(), &Confetti::StaticType(), &PlayerController::StaticType(),
        &SoldierController::StaticType(), &Ending::StaticType(), &Wiggle::StaticType(),
        &AdManager::StaticType(), &Hand::StaticType(), &LookAtCam::StaticType(),
        &IceCreamController::StaticType(), &Seller::StaticType()})
    fl::TypeInfo::Register(*t);
}

void RegisterAllTypes() {
  fl::RegisterCoreTypes();
  fl::ui::RegisterUiTypes();
  fl::RegisterGraphicsTypes();
  fl::RegisterPhysicsTypes();
  fl::RegisterFxTypes();
  RegisterGameTypes();
}
