#include "engine/render/MeshDrawList.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

namespace fl {

namespace {

// Attribute locations of the lit vertex shader's per-instance inputs (Shaders.cpp).
constexpr GLuint kModel = 3, kNormal = 7, kColor = 10, kUv = 11;

bool SameState(const MeshDrawList::Item& a, const MeshDrawList::Item& b) {
  return a.mesh == b.mesh && a.texture == b.texture && a.mirrored == b.mirrored;
}

void PointInstances(GlState& gl, size_t first) {
  const GLsizei stride = sizeof(MeshDrawList::Instance);
  const size_t base = first * sizeof(MeshDrawList::Instance);
  const auto attribute = [&](GLuint location, GLint size, size_t offset) {
    gl.VertexAttribute(location, size, stride, base + offset, true);
  };
  for (GLuint c = 0; c < 4; ++c)
    attribute(kModel + c, 4, offsetof(MeshDrawList::Instance, model) + c * sizeof(glm::vec4));
  for (GLuint c = 0; c < 3; ++c)
    attribute(kNormal + c, 3,
              offsetof(MeshDrawList::Instance, normalColumns) + c * sizeof(glm::vec3));
  attribute(kColor, 4, offsetof(MeshDrawList::Instance, color));
  attribute(kUv, 4, offsetof(MeshDrawList::Instance, uvTransform));
}

}  // namespace

MeshDrawList::MeshDrawList(GlState& gl) : gl_(gl) {
  glGenBuffers(1, &instanceBuffer_);
  opaque_.reserve(1024);
  transparent_.reserve(256);
  instances_.reserve(1280);
}

MeshDrawList::~MeshDrawList() {
  glDeleteBuffers(1, &instanceBuffer_);
}

void MeshDrawList::Clear() {
  opaque_.clear();
  transparent_.clear();
}

void MeshDrawList::Add(const Item& item) {
  auto& list = item.instance.color.a < 1 ? transparent_ : opaque_;
  list.push_back(item);
  list.back().order = uint32_t(size());
}

void MeshDrawList::Draw() {
  drawCalls_ = 0;
  if (size() == 0) return;
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    return std::tie(a.mirrored, a.mesh, a.texture) < std::tie(b.mirrored, b.mesh, b.texture);
  });
  // Far to near; equal depths keep the scene's order (a plain sort, since a stable one would
  // take memory every frame).
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  instances_.clear();
  for (const auto* list : {&opaque_, &transparent_})
    for (const Item& item : *list)
      instances_.push_back(item.instance);
  gl_.BindArrayBuffer(instanceBuffer_);
  gl_.BufferData(GL_ARRAY_BUFFER, instances_.size() * sizeof(Instance), instances_.data(),
                 GL_STREAM_DRAW);

  gl_.Enable(GL_DEPTH_TEST, true);
  gl_.DepthFunc(GL_LESS);
  gl_.Enable(GL_CULL_FACE, true);
  gl_.CullFace(GL_BACK);
  gl_.Enable(GL_BLEND, false);
  DrawRuns(opaque_, 0);
  if (!transparent_.empty()) {
    gl_.Enable(GL_BLEND, true);
    gl_.BlendByAlpha();
    gl_.DepthMask(false);
    DrawRuns(transparent_, opaque_.size());
    gl_.DepthMask(true);
    gl_.Enable(GL_BLEND, false);
  }
  gl_.FrontFace(GL_CCW);
  gl_.Enable(GL_CULL_FACE, false);
  gl_.Enable(GL_DEPTH_TEST, false);
}

void MeshDrawList::DrawRuns(const std::vector<Item>& items, size_t firstInstance) {
  GLuint boundTexture = 0;
  for (size_t i = 0; i < items.size();) {
    size_t end = i + 1;
    while (end < items.size() && SameState(items[i], items[end]))
      ++end;
    const Item& item = items[i];
    if (item.texture != boundTexture) {
      gl_.Call(glBindTexture, GL_TEXTURE_2D, item.texture);
      boundTexture = item.texture;
    }
    // Triangles face outwards by cross(b - a, c - a) in a left-handed frame, so they turn
    // clockwise on screen; a mirroring scale turns them the other way.
    gl_.FrontFace(item.mirrored ? GL_CCW : GL_CW);
    gl_.BindVertexArray(item.mesh->vao);
    gl_.BindArrayBuffer(instanceBuffer_);
    PointInstances(gl_, firstInstance + i);
    gl_.DrawIndexedInstances(item.mesh->count, GLsizei(end - i));
    ++drawCalls_;
    i = end;
  }
}

}  // namespace fl
