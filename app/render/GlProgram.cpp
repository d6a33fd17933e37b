#include "app/render/GlProgram.h"

#include <epoxy/gl.h>

#include <string>

#include "engine/core/Log.h"

namespace stickfall {
namespace {

GLuint Compile(std::string_view name, GLenum stage, std::initializer_list<const char*> sources) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.begin(), nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_FALSE) {
    char message[2048] = {};
    glGetShaderInfoLog(shader, sizeof message, nullptr, message);
    sf::Log::Error("Renderer: the " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " shader of " + std::string(name) + " does not compile: " + message);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (_id != 0) glDeleteProgram(_id);
}

bool GlProgram::Build(std::string_view name, std::initializer_list<const char*> vertexSources,
                      const char* fragmentSource) {
  const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSources);
  const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, {fragmentSource});
  if (vertex == 0 || fragment == 0) {
    if (vertex != 0) glDeleteShader(vertex);
    if (fragment != 0) glDeleteShader(fragment);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_FALSE) {
    char message[2048] = {};
    glGetProgramInfoLog(program, sizeof message, nullptr, message);
    sf::Log::Error("Renderer: the program " + std::string(name) + " does not link: " + message);
    glDeleteProgram(program);
    return false;
  }
  _id = program;
  return true;
}

void GlProgram::Use() const {
  if (_id != 0) glUseProgram(_id);
}

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

}  // namespace stickfall
