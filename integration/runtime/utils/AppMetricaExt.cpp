#include "integration/runtime/utils/AppMetricaExt.h"

#include "engine/core/CurrentWorld.h"
#include "engine/core/GameObject.h"

namespace Tarvik::Client::Integration::Runtime::Utils {

FL_DEFINE_TYPE(AppMetricaExt)

fl::sdk::StatisticsClient& AppMetricaExt::Instance() {
  if (_metrica) return *_metrica;
  std::lock_guard lock(syncRoot);
  // The stand-in client is the platform client here; the program installs it at start.
  if (!_metrica) _metrica = &fl::sdk::StatisticsClient::Current();
  return *_metrica;
}

void AppMetricaExt::ResetProcessState() {
  std::lock_guard lock(syncRoot);
  _isInitialized = false;
  _metrica = nullptr;
}

AppMetricaExt::~AppMetricaExt() {
  if (_logListener) fl::Log::RemoveListener(_logListener);
}

void AppMetricaExt::Awake() {
  // Only the first launcher of the process talks to the client; later ones just go away.
  if (_isInitialized) {
    fl::Destroy(&gameObject());
    return;
  }
  _isInitialized = true;
  SetupMetrica();
}

void AppMetricaExt::SetupMetrica() {
  fl::sdk::StatisticsConfig config;
  config.apiKey = ApiKey;
  config.sessionTimeout = static_cast<int>(SessionTimeoutSec);
  config.logs = Logs;
  config.handleFirstActivationAsUpdate = HandleFirstActivationAsUpdate;
  config.statisticsSending = StatisticsSending;
  config.locationTracking = LocationTracking;
  Instance().Activate(config);
}

void AppMetricaExt::Start() {
  // A second launcher is on its way out and must not touch the client.
  if (gameObject().destroyPending()) return;
  Instance().ResumeSession();
}

void AppMetricaExt::OnEnable() {
  if (!ExceptionsReporting || _logListener) return;
  _logListener =
      fl::Log::AddListener([this](const std::string& condition, const std::string& stackTrace,
                                  fl::LogType type) { HandleLog(condition, stackTrace, type); });
}

void AppMetricaExt::OnDisable() {
  if (!ExceptionsReporting || !_logListener) return;
  fl::Log::RemoveListener(_logListener);
  _logListener = 0;
}

void AppMetricaExt::OnApplicationPause(bool pauseStatus) {
  if (gameObject().destroyPending() || pauseStatus == _actualPauseStatus) return;
  _actualPauseStatus = pauseStatus;
  if (pauseStatus) {
    Instance().PauseSession();
  } else {
    Instance().ResumeSession();
  }
}

void AppMetricaExt::HandleLog(const std::string& condition, const std::string& stackTrace,
                              fl::LogType type) {
  // Errors and warnings are ours to read in the log; only what crashed goes to the dashboard.
  if (type != fl::LogType::Exception) return;
  Instance().ReportError(condition, condition, stackTrace);
}

}  // namespace Tarvik::Client::Integration::Runtime::Utils
