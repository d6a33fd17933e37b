/*
 * Builds a GL program from source strings: each stage is compiled with the platform's version line
 * in front, then the two are linked. The program's id is stored only after a successful link, so
 * valid() and Use() need no other state. Uniform locations are to be asked for after Build has
 * returned true.
 */
#include "app/render/GlProgram.h"

#include <epoxy/gl.h>

#include <array>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace stickfall {
namespace {

// The programs are written once, for GLSL 3.30 core; OpenGL ES 3.0 (the browser's WebGL 2) reads
// the same code under its own version line, with the precision a pixel stage must declare.
#ifdef __EMSCRIPTEN__
constexpr const char* kVersionLine = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr const char* kVersionLine = "#version 330 core\n";
#endif

// Returns 0 after logging a failure; otherwise the caller owns the shader and must delete it.
GLuint Compile(std::string_view name, GLenum stage, std::initializer_list<const char*> sources) {
  // The first source's own #version line gives way to the platform's.
  constexpr size_t kMaxSources = 8;
  // One slot more than kMaxSources, for the version line in front.
  std::array<const char*, kMaxSources + 1> parts{};
  size_t count = 0;
  parts[count++] = kVersionLine;
  for (const char* source : sources) {
    // A count of 1 means only the version line is in place, so this looks at the first source
    // alone; a version line in a later source would stay and break the compile.
    if (count == 1 && std::strncmp(source, "#version", 8) == 0) {
      const char* lineEnd = std::strchr(source, '\n');
      source = lineEnd != nullptr ? lineEnd + 1 : "";
    }
    if (count == parts.size()) {
      sf::Log::Error("Renderer: " + std::string(name) + " has more shader parts than the " +
                     std::to_string(kMaxSources) + " the compiler step takes");
      return 0;
    }
    parts[count++] = source;
  }
  const GLuint shader = glCreateShader(stage);
  // The null length array makes GL read each part up to its terminating zero.
  glShaderSource(shader, static_cast<GLsizei>(count), parts.data(), nullptr);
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
  // Compiled even when the vertex stage failed, so one run logs the errors of both.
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
  // Attached shaders are only marked here; GL frees them together with the program.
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

// With an invalid program, whichever program was in use before stays in use.
void GlProgram::Use() const {
  if (_id != 0) glUseProgram(_id);
}

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

}  // namespace stickfall
