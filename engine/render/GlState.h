#pragma once
// The one way the renderer talks to GL while it draws a frame. Every call that reaches GL is
// counted (FrameCounts), so a benchmark can see what a frame costs in calls and triangles, and
// the state a frame sets over and over (program, vertex array, textures, the switches for depth,
// culling and blending) is kept here as last set, so setting it again to the same value costs
// nothing. Whatever binds through other paths must not touch that state between BeginFrame and
// the end of the frame (resource loads go through here too).
#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/Gl.h"

namespace fl {

class GlState {
 public:
  struct FrameCounts {
    int draws = 0;          // draw calls
    int stateCalls = 0;     // every other call: state, uniforms, uploads, clears
    int64_t triangles = 0;  // as many as the draws asked for, culled ones included
    int calls() const { return draws + stateCalls; }
  };

  GlState() { BeginFrame(); }

  // Forgets what was set (someone else may have used the context since) and starts counting.
  // So every pass of a frame sets all the state it draws with.
  void BeginFrame();
  const FrameCounts& counts() const { return counts_; }

  void Viewport(int width, int height);
  void ClearColor(float r, float g, float b);
  void Clear(GLbitfield mask);

  void Enable(GLenum capability, bool on);  // GL_DEPTH_TEST, GL_CULL_FACE or GL_BLEND
  void DepthMask(bool write);
  void DepthFunc(GLenum func);
  void CullFace(GLenum face);
  void FrontFace(GLenum winding);
  // Colour blends by alpha; the target's alpha stays opaque.
  void BlendByAlpha();

  void UseProgram(GLuint program);
  void BindVertexArray(GLuint vao);
  void BindArrayBuffer(GLuint buffer);
  void BindTexture(int unit, GLuint texture);  // unit 0 or 1, on GL_TEXTURE_2D
  // Deleting what is bound leaves nothing bound, as GL does.
  void DeleteVertexArray(GLuint vao);
  void DeleteBuffer(GLuint buffer);
  // Points an attribute of the bound vertex array at `floats` floats, `offset` bytes into each
  // `stride` of the bound array buffer; one value per vertex, or per instance.
  void VertexAttribute(GLuint location, GLint floats, GLsizei stride, size_t offset,
                       bool perInstance);
  // Replaces the contents of the buffer bound to `target` (GL_STREAM_DRAW for what is filled
  // every frame).
  void BufferData(GLenum target, size_t bytes, const void* data, GLenum usage);

  void Uniform(GLint location, int value);
  void Uniform(GLint location, const glm::vec2& value);
  void Uniform(GLint location, const glm::vec3& value);
  void Uniform(GLint location, const glm::vec4& value);
  void Uniform(GLint location, const glm::mat3& value);
  void Uniform(GLint location, const glm::mat4& value);

  void DrawTriangles(GLint first, GLsizei vertices);  // glDrawArrays(GL_TRIANGLES)
  void DrawIndexedInstances(GLsizei indices, GLsizei instances);
  void DrawStripInstances(GLsizei vertices, GLsizei instances);  // glDrawArraysInstanced

  // Any other call (a texture's parameters, a vertex array's layout): counted, then made. Never
  // one that sets what is kept above, which would then be out of date.
  template <class Fn, class... Args>
  void Call(Fn fn, Args... args) {
    ++counts_.stateCalls;
    fn(args...);
  }

 private:
  static constexpr int kUnits = 2;
  static constexpr GLuint kUnknown = ~0u;  // as a name or a value: not known to be set
  // Sets `held` to `value` and says so when it was not that already.
  template <class T>
  static bool Change(T& held, T value) {
    if (held == value) return false;
    held = value;
    return true;
  }

  FrameCounts counts_;
  GLuint program_, vertexArray_, arrayBuffer_, activeUnit_;
  std::array<GLuint, kUnits> textures_;
  std::array<GLuint, 3> switches_;  // depth test, culling, blending: 0, 1 or unknown
  GLuint depthMask_, depthFunc_, cullFace_, frontFace_, blendByAlpha_;
};

}  // namespace fl
