#pragma once
// Raised when the content has no integration settings asset. The text is the one the content
// tools' users know, so it stays word for word.
#include <stdexcept>

namespace Tarvik::Client::Integration::Runtime::Settings {

class IntegrationSettingsMissing : public std::runtime_error {
 public:
  static constexpr const char* MESSAGE =
      "Integration Settings not created! Create it in context menu Quorvel/Integration/"
      "Integration Settings and put it to any Resources folder!";
  IntegrationSettingsMissing() : std::runtime_error(MESSAGE) {}
};

}  // namespace Tarvik::Client::Integration::Runtime::Settings
