#include "engine/render/UiBatch.h"

#include <algorithm>
#include <cstddef>

namespace fl {

namespace {
constexpr float kModeShape = 0, kModeGlyph = 1, kModePicture = 2;
}

UiBatch::UiBatch(GlState& gl) : gl_(gl) {
  vertices_.reserve(6 * 2048);
  canvases_.reserve(64);
  parts_.reserve(64);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  gl_.BindVertexArray(vao_);
  gl_.BindArrayBuffer(vbo_);
  const GLsizei stride = sizeof(Vertex);
  gl_.VertexAttribute(0, 2, stride, offsetof(Vertex, x), false);
  gl_.VertexAttribute(1, 2, stride, offsetof(Vertex, u), false);
  gl_.VertexAttribute(2, 4, stride, offsetof(Vertex, r), false);
  gl_.VertexAttribute(3, 2, stride, offsetof(Vertex, localX), false);
  gl_.VertexAttribute(4, 4, stride, offsetof(Vertex, halfWidth), false);
}

UiBatch::~UiBatch() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void UiBatch::Clear() {
  vertices_.clear();
  canvases_.clear();
  parts_.clear();
}

void UiBatch::StartCanvas(const glm::mat4& planeToClip, bool depthTested) {
  if (!canvases_.empty() && canvases_.back().planeToClip == planeToClip &&
      canvases_.back().depthTested == depthTested)
    return;
  canvases_.push_back({planeToClip, depthTested});
  StartPart();
}

void UiBatch::StartPart() {
  parts_.push_back({vertices_.size(), canvases_.size() - 1, 0});
}

void UiBatch::Rectangle(const Rect& r, const Affine2& to, Color c, float radius) {
  Quad(r, to, {0, 0}, {1, 1}, c, radius, kModeShape);
}

void UiBatch::Picture(const Rect& r, const Affine2& to, Color c, GLuint texture, float u1) {
  if (parts_.back().picture && parts_.back().picture != texture) StartPart();
  parts_.back().picture = texture;
  Quad(r, to, {0, 0}, {u1, 1}, c, 0, kModePicture);
}

void UiBatch::Glyph(const Rect& r, const Affine2& to, Vector2 uv0, Vector2 uv1, Color c) {
  Quad(r, to, uv0, uv1, c, 0, kModeGlyph);
}

void UiBatch::Quad(const Rect& r, const Affine2& to, Vector2 uv0, Vector2 uv1, Color c,
                   float radius, float mode) {
  if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
  const float hw = r.width / 2, hh = r.height / 2;
  const auto corner = [&](float fx, float fy) {
    const Vector2 at = to.Apply({r.x + fx * r.width, r.y + fy * r.height});
    return Vertex{at.x,
                  at.y,
                  uv0.x + fx * (uv1.x - uv0.x),
                  uv0.y + fy * (uv1.y - uv0.y),
                  c.r,
                  c.g,
                  c.b,
                  c.a,
                  (fx - 0.5f) * r.width,
                  (fy - 0.5f) * r.height,
                  hw,
                  hh,
                  std::min(radius, std::min(hw, hh)),
                  mode};
  };
  const Vertex a = corner(0, 0), b = corner(1, 0), d = corner(1, 1), e = corner(0, 1);
  vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

void UiBatch::Draw(GLint transform) {
  if (vertices_.empty()) return;
  gl_.BindVertexArray(vao_);
  gl_.BindArrayBuffer(vbo_);
  gl_.BufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(Vertex), vertices_.data(),
                 GL_STREAM_DRAW);
  for (size_t i = 0; i < parts_.size(); ++i) {
    const Part& part = parts_[i];
    const size_t end = i + 1 < parts_.size() ? parts_[i + 1].first : vertices_.size();
    if (end == part.first) continue;
    if (i == 0 || part.canvas != parts_[i - 1].canvas) {
      const Canvas& canvas = canvases_[part.canvas];
      gl_.Uniform(transform, canvas.planeToClip);
      gl_.Enable(GL_DEPTH_TEST, canvas.depthTested);
      if (canvas.depthTested) gl_.DepthFunc(GL_LESS);
    }
    if (part.picture) gl_.BindTexture(0, part.picture);
    gl_.DrawTriangles(GLint(part.first), GLsizei(end - part.first));
  }
}

}  // namespace fl
