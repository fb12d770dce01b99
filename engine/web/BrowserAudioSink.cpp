#include "engine/web/BrowserAudioSink.h"

#include "engine/web/BrowserImports.h"

namespace fl::web {

void BrowserAudioSink::Write(const int16_t* samples, size_t frames) {
  fl_browser_audio_write(samples, int32_t(frames));
}

void BrowserAudioSink::Switched(bool on) {
  fl_browser_audio_switch(on ? 1 : 0);
}

}  // namespace fl::web
