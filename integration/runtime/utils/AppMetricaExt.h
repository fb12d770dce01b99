#pragma once
// Starts the statistics client once per process: activates it with our configuration, keeps
// its session in step with the app being paused and resumed, and reports every exception that
// reaches the log as an error, so crashes in the field show up on the dashboard.
//
// The locator creates it on an inactive object, fills ApiKey and SessionTimeoutSec from the
// settings, then activates the object: the activation below runs with those values in place.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Mutex.h"
#include "engine/sdk/StatisticsClient.h"

namespace Tarvik::Client::Integration::Runtime::Utils {

class AppMetricaExt : public fl::Behaviour {
  FL_TYPE(AppMetricaExt, fl::Behaviour)
 public:
  static constexpr const char* VERSION = "3.7.0";

  std::string ApiKey;
  bool ExceptionsReporting = true;
  std::uint32_t SessionTimeoutSec = 10;
  bool LocationTracking = true;
  bool Logs = true;
  bool HandleFirstActivationAsUpdate = false;
  bool StatisticsSending = true;

  // The process-wide client, made on first use.
  static fl::sdk::StatisticsClient& Instance();
  // Forgets the activation and the client, as a new process would (tests only).
  static void ResetProcessState();

  // A world torn down whole sends no OnDisable; the log must not keep calling us then.
  ~AppMetricaExt() override;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool pauseStatus) override;
  void HandleLog(const std::string& condition, const std::string& stackTrace, fl::LogType type);

  // No reflected fields: the key must never appear in a state dump, and only the locator
  // creates this component.

 private:
  void SetupMetrica();

  static inline bool _isInitialized = false;
  static inline fl::sdk::StatisticsClient* _metrica = nullptr;
  static inline fl::Mutex syncRoot;
  bool _actualPauseStatus = false;
  int _logListener = 0;
};

}  // namespace Tarvik::Client::Integration::Runtime::Utils
