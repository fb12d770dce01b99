// The game's sound and vibration in the page. The game hands over every frame's share of its
// mixed sound (48 kHz stereo, 16-bit); each share is scheduled on the AudioContext's clock right
// after the one before, a little ahead of now when the sound has fallen behind, and dropped when
// more than MOST_AHEAD seconds are waiting already, so the sound never lags behind the picture.
// Browsers let a page sound only after a touch: the AudioContext is made (or resumed) on the
// first one, and only while the game's sound switch is on; switched off, it is suspended.
// Haptic pulses become navigator.vibrate, where the browser has it.
const RATE = 48000;
const CATCH_UP = 0.03;    // seconds ahead of now a share starts after a gap
const MOST_AHEAD = 0.2;   // seconds of sound waiting at most

export function soundImports(getMemory, stats) {
  let context = null;
  let on = true;  // the game's switch
  let touched = false;
  let next = 0;  // when the next share starts, on the context's clock
  let scheduled = 0;  // shares with sound in them handed to WebAudio

  const start = () => {
    if (!on || !touched) return;
    if (!context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      context = new Context({ sampleRate: RATE });
    }
    if (context.state === 'suspended') context.resume().catch(() => {});
  };
  // A touch counts for the browser when it ends (a press with a mouse when it begins); every
  // one tries again until the sound runs.
  for (const type of ['pointerdown', 'pointerup', 'touchend', 'keydown']) {
    window.addEventListener(type, () => { touched = true; start(); }, { capture: true, passive: true });
  }
  stats.sound = () => (context ? context.state : 'none');
  stats.soundScheduled = () => scheduled;

  return {
    audio_write(ptr, frames) {
      if (!context || context.state !== 'running') return;
      const samples = new Int16Array(getMemory().buffer, ptr, frames * 2);
      const now = context.currentTime;
      if (next < now) next = now + CATCH_UP;
      if (next - now > MOST_AHEAD) return;
      if (samples.some((s) => s !== 0)) {
        const buffer = context.createBuffer(2, frames, RATE);
        const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
        for (let i = 0; i < frames; ++i) {
          left[i] = samples[2 * i] / 32768;
          right[i] = samples[2 * i + 1] / 32768;
        }
        const source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(context.destination);
        source.start(next);
        scheduled += 1;
      }
      next += frames / RATE;
    },
    audio_switch(value) {
      on = value !== 0;
      if (on) start();
      else if (context && context.state === 'running') context.suspend().catch(() => {});
    },
    vibrate(milliseconds) {
      if (navigator.vibrate) navigator.vibrate(milliseconds);
    },
  };
}
