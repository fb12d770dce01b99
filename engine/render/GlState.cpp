#include "engine/render/GlState.h"

#include <glm/gtc/type_ptr.hpp>

namespace fl {

void GlState::BeginFrame() {
  counts_ = {};
  program_ = vertexArray_ = arrayBuffer_ = activeUnit_ = kUnknown;
  textures_.fill(kUnknown);
  switches_.fill(kUnknown);
  depthMask_ = depthFunc_ = cullFace_ = frontFace_ = blendByAlpha_ = kUnknown;
}

void GlState::Viewport(int width, int height) {
  Call(glViewport, 0, 0, width, height);
}

void GlState::ClearColor(float r, float g, float b) {
  Call(glClearColor, r, g, b, 1.0f);
}

void GlState::Clear(GLbitfield mask) {
  Call(glClear, mask);
}

void GlState::Enable(GLenum capability, bool on) {
  const size_t i = capability == GL_DEPTH_TEST ? 0 : capability == GL_CULL_FACE ? 1 : 2;
  if (Change(switches_[i], GLuint(on))) Call(on ? glEnable : glDisable, capability);
}

void GlState::DepthMask(bool write) {
  if (Change(depthMask_, GLuint(write))) Call(glDepthMask, GLboolean(write ? GL_TRUE : GL_FALSE));
}

void GlState::DepthFunc(GLenum func) {
  if (Change(depthFunc_, GLuint(func))) Call(glDepthFunc, func);
}

void GlState::CullFace(GLenum face) {
  if (Change(cullFace_, GLuint(face))) Call(glCullFace, face);
}

void GlState::FrontFace(GLenum winding) {
  if (Change(frontFace_, GLuint(winding))) Call(glFrontFace, winding);
}

void GlState::BlendByAlpha() {
  if (Change(blendByAlpha_, 1u))
    Call(glBlendFuncSeparate, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlState::UseProgram(GLuint program) {
  if (Change(program_, program)) Call(glUseProgram, program);
}

void GlState::BindVertexArray(GLuint vao) {
  if (Change(vertexArray_, vao)) Call(glBindVertexArray, vao);
}

void GlState::BindArrayBuffer(GLuint buffer) {
  if (Change(arrayBuffer_, buffer)) Call(glBindBuffer, GL_ARRAY_BUFFER, buffer);
}

void GlState::DeleteVertexArray(GLuint vao) {
  Call(glDeleteVertexArrays, 1, &vao);
  if (vertexArray_ == vao) vertexArray_ = 0;
}

void GlState::DeleteBuffer(GLuint buffer) {
  Call(glDeleteBuffers, 1, &buffer);
  if (arrayBuffer_ == buffer) arrayBuffer_ = 0;
}

void GlState::BindTexture(int unit, GLuint texture) {
  if (textures_[size_t(unit)] == texture) return;
  if (Change(activeUnit_, GLuint(unit))) Call(glActiveTexture, GLenum(GL_TEXTURE0 + unit));
  Call(glBindTexture, GL_TEXTURE_2D, texture);
  textures_[size_t(unit)] = texture;
}

void GlState::VertexAttribute(GLuint location, GLint floats, GLsizei stride, size_t offset,
                              bool perInstance) {
  Call(glEnableVertexAttribArray, location);
  Call(glVertexAttribPointer, location, floats, GL_FLOAT, GL_FALSE, stride,
       reinterpret_cast<void*>(offset));
  if (perInstance) Call(glVertexAttribDivisor, location, 1);
}

void GlState::BufferData(GLenum target, size_t bytes, const void* data, GLenum usage) {
  Call(glBufferData, target, GLsizeiptr(bytes), data, usage);
}

void GlState::Uniform(GLint location, int value) {
  Call(glUniform1i, location, value);
}

void GlState::Uniform(GLint location, const glm::vec2& value) {
  Call(glUniform2f, location, value.x, value.y);
}

void GlState::Uniform(GLint location, const glm::vec3& value) {
  Call(glUniform3fv, location, 1, glm::value_ptr(value));
}

void GlState::Uniform(GLint location, const glm::vec4& value) {
  Call(glUniform4fv, location, 1, glm::value_ptr(value));
}

void GlState::Uniform(GLint location, const glm::mat3& value) {
  Call(glUniformMatrix3fv, location, 1, GLboolean(GL_FALSE), glm::value_ptr(value));
}

void GlState::Uniform(GLint location, const glm::mat4& value) {
  Call(glUniformMatrix4fv, location, 1, GLboolean(GL_FALSE), glm::value_ptr(value));
}

void GlState::DrawTriangles(GLint first, GLsizei vertices) {
  glDrawArrays(GL_TRIANGLES, first, vertices);
  ++counts_.draws;
  counts_.triangles += vertices / 3;
}

void GlState::DrawIndexedInstances(GLsizei indices, GLsizei instances) {
  glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr, instances);
  ++counts_.draws;
  counts_.triangles += int64_t(indices / 3) * instances;
}

void GlState::DrawStripInstances(GLsizei vertices, GLsizei instances) {
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, vertices, instances);
  ++counts_.draws;
  counts_.triangles += int64_t(vertices - 2) * instances;
}

}  // namespace fl
