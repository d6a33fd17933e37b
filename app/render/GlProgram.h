#pragma once

#include <initializer_list>
#include <string_view>

namespace stickfall {

// A linked vertex + fragment shader pair. Compile and link errors are logged with the program's
// name and the driver's message; a program that failed stays invalid and Use() does nothing.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource) {
    return Build(name, {vertexSource}, fragmentSource);
  }
  // The vertex stage from several sources, joined in order (shared functions first).
  bool Build(std::string_view name, std::initializer_list<const char*> vertexSources,
             const char* fragmentSource);
  bool valid() const { return _id != 0; }
  unsigned id() const { return _id; }
  void Use() const;
  // -1 (and nothing set) for a name the linker optimised away.
  int Uniform(const char* name) const;

 private:
  unsigned _id = 0;
};

}  // namespace stickfall
