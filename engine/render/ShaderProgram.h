#pragma once
// A linked vertex + fragment program. Compile or link errors throw std::runtime_error with the
// driver's log, since a renderer without its shaders cannot draw anything.
#include <string>

#include "engine/render/Gl.h"

namespace fl {

class ShaderProgram {
 public:
  ShaderProgram(const char* vertexBody, const char* fragmentBody, bool gles);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  GLuint id() const { return program_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

}  // namespace fl
