// The parts of the canvas that the phone covers (a notch, rounded corners, a home bar), for the
// game to keep its controls clear of. The browser tells a page its safe-area insets only through
// CSS, so a hidden probe (index.html's #safe-edges) carries them as its padding; an inset counts
// only where it reaches over the canvas (a portrait column in a wide window stands clear of the
// side edges), and is measured in the canvas's own pixels, which is what the game lays out in.
export function safeEdges(canvas, probe) {
  const padding = getComputedStyle(probe);
  const css = (value) => parseFloat(value) || 0;
  const r = canvas.getBoundingClientRect();
  const scale = r.width > 0 ? canvas.width / r.width : 1;
  const over = (inset, gap) => Math.max(0, css(inset) - gap) * scale;
  return {
    left: over(padding.paddingLeft, r.left),
    bottom: over(padding.paddingBottom, window.innerHeight - r.bottom),
    right: over(padding.paddingRight, window.innerWidth - r.right),
    top: over(padding.paddingTop, r.top),
  };
}
