#include "engine/render/ShaderProgram.h"

#include <stdexcept>

#include "engine/render/Shaders.h"

namespace fl {

namespace {

GLuint Compile(GLenum kind, const char* body, bool gles) {
  const GLuint s = glCreateShader(kind);
  const char* parts[] = {shaders::Header(gles), body};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string("shader does not compile: ") + log);
  }
  return s;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* vertexBody, const char* fragmentBody, bool gles) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, gles);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, gles);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    glDeleteProgram(program_);
    throw std::runtime_error(std::string("shaders do not link: ") + log);
  }
}

ShaderProgram::~ShaderProgram() {
  glDeleteProgram(program_);
}

}  // namespace fl
