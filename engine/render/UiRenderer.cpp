#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Shaders.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace fl {

namespace {

constexpr float kMinShrink = 0.35f;  // a text too long for its box shrinks at most this far
constexpr float kCorner = 40;        // corner radius of a stand-in tile, reference pixels
constexpr int kOutlineCopies = 12;

Color Faded(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

std::vector<std::filesystem::path> FontFiles() {
  const std::filesystem::path dir = FROSTLINE_FONT_DIR;
  return {dir / "DejaVuSans-Bold.ttf", dir / "DejaVuSans.ttf"};
}

// Calls fn(line) for each line of the text.
template <class Fn>
void ForEachLine(std::string_view text, Fn fn) {
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    fn(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

}  // namespace

UiRenderer::UiRenderer(TextureCache& textures, GlState& gl, bool gles)
    : textures_(textures),
      gl_(gl),
      program_(shaders::kUiVertex, shaders::kUiFragment, gles),
      transform_(program_.Uniform("uTransform")),
      font_(FontFiles()),
      batch_(gl) {
  gl_.UseProgram(program_.id());
  gl_.Uniform(program_.Uniform("uSprite"), 0);
  gl_.Uniform(program_.Uniform("uFont"), 1);
}

void UiRenderer::Draw(const World& world, int width, int height, const Transform* camera,
                      const glm::mat4& viewProjection) {
  layout_.Build(world, float(width), float(height), camera, camera ? &viewProjection : nullptr);
  if (layout_.elements().empty()) return;
  batch_.Clear();
  // World canvases go into the scene, hidden where it is nearer.
  if (camera)
    for (const UiCanvas& c : layout_.canvases())
      if (c.worldSpace) Collect(c, viewProjection * c.planeToWorld, true);
  const glm::mat4 screen = glm::ortho(0.0f, float(width), 0.0f, float(height));
  // Labels over the scene, under the interface: nothing in the world hides a name over it, and the
  // layout has left out every label the interface would cover.
  for (const UiCanvas& c : layout_.canvases())
    if (c.label && !c.hidden) Collect(c, screen, false);
  for (const UiCanvas& c : layout_.canvases())
    if (!c.worldSpace && !c.label) Collect(c, screen, false);
  gl_.Enable(GL_CULL_FACE, false);  // a panel seen from behind still shows
  gl_.DepthMask(false);  // the elements of a panel lie in one plane: order, not depth, decides
  gl_.Enable(GL_BLEND, true);
  gl_.BlendByAlpha();
  gl_.UseProgram(program_.id());
  gl_.BindTexture(1, font_.texture());
  batch_.Draw(transform_);
}

void UiRenderer::Collect(const UiCanvas& canvas, const glm::mat4& planeToClip, bool depthTested) {
  if (canvas.count == 0) return;
  batch_.StartCanvas(planeToClip, depthTested);
  const auto& elements = layout_.elements();
  for (uint32_t i = canvas.first; i < canvas.first + canvas.count; ++i) {
    const UiElement& e = elements[i];
    if (e.alpha <= 0) continue;
    if (e.image) DrawImage(e, canvas.scale);
    if (e.text) DrawText(e, canvas.scale);
  }
}

void UiRenderer::DrawImage(const UiElement& e, float unit) {
  const Image& image = *e.image;
  const Color c = Faded(image.color, e.alpha);
  if (c.a <= 0) return;
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  Rect r = e.local;
  r.width *= fill;
  if (!image.sprite) {
    batch_.Rectangle(r, e.toPlane, c, 0);
    return;
  }
  if (const GLuint picture = textures_.Sprite(image.sprite.name)) {
    batch_.Picture(r, e.toPlane, c, picture, fill);
    return;
  }
  // A named picture with no file: a rounded tile in the image's colour stands in for it.
  const float radius = std::min(std::min(e.local.width, e.local.height) * 0.25f, kCorner * unit);
  batch_.Rectangle(r, e.toPlane, c, radius);
}

void UiRenderer::DrawText(const UiElement& e, float unit) {
  const Text& text = *e.text;
  if (text.text.empty() || text.color.a <= 0) return;
  float size = float(text.fontSize) * unit;
  if (size <= 0) return;
  float widest = 0;
  int lines = 0;
  ForEachLine(text.text, [&](std::string_view line) {
    widest = std::max(widest, font_.Measure(line, size));
    ++lines;
  });
  const float tall = float(lines) * font_.lineHeight() * size / FontAtlas::bakeSize;
  float fit = 1;
  if (widest > e.local.width && widest > 0) fit = std::min(fit, e.local.width / widest);
  if (tall > e.local.height && tall > 0) fit = std::min(fit, e.local.height / tall);
  const float shrink = std::max(fit, kMinShrink);
  size *= shrink;
  // A soft shadow keeps light text readable over a light sky.
  const float drop = std::max(1.0f, size * 0.035f);
  DrawLines(e, size, {drop, -drop}, {0.1f, 0.05f, 0.15f, 0.25f * text.color.a * e.alpha});
  const float outline = text.outlineWidth * unit * shrink;
  if (outline > 0 && text.outlineColor.a > 0) {
    // Copies all round, a little apart: solid at the few pixels an outline is wide.
    const Color c = Faded(text.outlineColor, e.alpha * text.color.a);
    for (int k = 0; k < kOutlineCopies; ++k) {
      const float turn = 6.2831853f * float(k) / float(kOutlineCopies);
      DrawLines(e, size, {outline * std::cos(turn), outline * std::sin(turn)}, c);
    }
  }
  DrawLines(e, size, {0, 0}, Faded(text.color, e.alpha));
}

void UiRenderer::DrawLines(const UiElement& e, float size, Vector2 shift, Color c) {
  const std::string& text = e.text->text;
  const float k = size / FontAtlas::bakeSize;
  const float lineHeight = font_.lineHeight() * k;
  int lines = 0;
  ForEachLine(text, [&](std::string_view) { ++lines; });
  // The block is centred; each baseline sits an ascent below the top of its line.
  const Vector2 centre = e.local.center() + shift;
  float baseline = centre.y + float(lines) * lineHeight / 2 - font_.ascent() * k;
  ForEachLine(text, [&](std::string_view line) {
    float pen = centre.x - font_.Measure(line, size) / 2;
    for (size_t i = 0; i < line.size();) {
      const FontAtlas::Glyph& g = font_.Find(FontAtlas::Next(line, i));
      if (g.visible)
        batch_.Glyph({pen + g.left * k, baseline + g.bottom * k, (g.right - g.left) * k,
                      (g.top - g.bottom) * k},
                     e.toPlane, {g.u0, g.v0}, {g.u1, g.v1}, c);
      pen += g.advance * k;
    }
    baseline -= lineHeight;
  });
}

}  // namespace fl
