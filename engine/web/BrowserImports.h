#pragma once
// What the page's JavaScript (engine/web/site/frostline.js, or tests/web's node runner) gives
// the game besides WASI and the GL calls: the browser's storage, its word on the network, its
// sound (WebAudio) and its vibration. Strings and samples cross as pointer and length in the
// module's memory.
#include <cstdint>

#define FL_BROWSER_IMPORT(name) __attribute__((import_module("frostline"), import_name(#name)))

extern "C" {
// The stored value under `key` copied into `out` (at most `capacity` bytes). Returns its full
// length (call again with more room when it is larger), or -1 when nothing is stored.
FL_BROWSER_IMPORT(storage_read)
int32_t fl_storage_read(const char* key, int32_t keyLength, char* out, int32_t capacity);
// Replaces the value under `key` in one step. Returns 1 when the storage took it, 0 when it
// refused (full, switched off, a private window that keeps nothing).
FL_BROWSER_IMPORT(storage_write)
int32_t fl_storage_write(const char* key, int32_t keyLength, const char* value, int32_t length);
// navigator.onLine: 1 when the browser says it has a network.
FL_BROWSER_IMPORT(online)
int32_t fl_browser_online();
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
