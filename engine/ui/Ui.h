#pragma once
// Pressing controls without a display: a headless run or a test presses a control by the name
// of its object, exactly as a tap on it would.
#include <string_view>

namespace fl {

class Selectable;

namespace ui {
// The pressable control on the first active object of that name, or null.
Selectable* FindPressable(std::string_view objectName);
// Presses it; false when there is no such control or it cannot be pressed now.
bool Click(std::string_view objectName);
}  // namespace ui

}  // namespace fl
