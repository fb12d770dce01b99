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

void PointInstances(size_t first) {
  const GLsizei stride = sizeof(MeshDrawList::Instance);
  const size_t base = first * sizeof(MeshDrawList::Instance);
  const auto attribute = [&](GLuint location, GLint size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offset));
    glVertexAttribDivisor(location, 1);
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

MeshDrawList::MeshDrawList() {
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
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  DrawRuns(opaque_, 0);
  if (!transparent_.empty()) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawRuns(transparent_, opaque_.size());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

void MeshDrawList::DrawRuns(const std::vector<Item>& items, size_t firstInstance) {
  GLuint boundTexture = 0;
  for (size_t i = 0; i < items.size();) {
    size_t end = i + 1;
    while (end < items.size() && SameState(items[i], items[end]))
      ++end;
    const Item& item = items[i];
    if (item.texture != boundTexture) {
      glBindTexture(GL_TEXTURE_2D, item.texture);
      boundTexture = item.texture;
    }
    // Triangles face outwards by cross(b - a, c - a) in a left-handed frame, so they turn
    // clockwise on screen; a mirroring scale turns them the other way.
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(item.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    PointInstances(firstInstance + i);
    glDrawElementsInstanced(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr,
                            GLsizei(end - i));
    ++drawCalls_;
    i = end;
  }
}

}  // namespace fl
