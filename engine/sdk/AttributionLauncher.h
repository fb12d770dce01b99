#pragma once
// The attribution client's own launcher component: put it on an object with the account's
// developer key and app id, and its first frame initialises and starts the client.
#include <string>

#include "engine/core/Behaviour.h"

namespace fl::sdk {

class AttributionLauncher : public Behaviour {
  FL_TYPE(AttributionLauncher, Behaviour)
 public:
  std::string devKey;
  std::string appID;
  bool getConversionData = false;
  bool isDebug = false;

  void Start() override;

  // The key and id are left out on purpose: a state dump must never show them.
  static void Reflect(TypeBuilder<AttributionLauncher>& t) {
    t.Field("getConversionData", &AttributionLauncher::getConversionData)
        .Field("isDebug", &AttributionLauncher::isDebug);
  }
};

}  // namespace fl::sdk
