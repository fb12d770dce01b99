#pragma once
// The browser's word on the network, as the page's JavaScript (engine/web/site/frostline.js, or
// tests/web's node runner) hands it to the module: navigator.onLine, 1 when the browser says it
// has a network.
#include <cstdint>

extern "C" {
__attribute__((import_module("frostline"), import_name("online"))) int32_t fl_browser_online();
}
