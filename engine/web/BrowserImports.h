#pragma once
// What the page's JavaScript (engine/web/site/frostline.js, or tests/web's node runner) gives
// the platform here besides WASI and the GL calls: its sound (WebAudio) and its vibration.
// Samples cross as pointer and length in the module's memory. (The storage and the network have
// their imports beside their own code, in engine/store and engine/device.)
#include <cstdint>

#define FL_BROWSER_IMPORT(name) __attribute__((import_module("frostline"), import_name(#name)))

extern "C" {
// `frames` frames of interleaved stereo 16-bit samples at 48 kHz to play after those before.
FL_BROWSER_IMPORT(audio_write)
void fl_browser_audio_write(const int16_t* samples, int32_t frames);
// The game's sound switched on (1) or off (0): the page starts its sound only while it is on.
FL_BROWSER_IMPORT(audio_switch)
void fl_browser_audio_switch(int32_t on);
// navigator.vibrate for this many milliseconds.
FL_BROWSER_IMPORT(vibrate)
void fl_browser_vibrate(int32_t milliseconds);
}
