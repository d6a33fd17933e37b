#pragma once

#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

namespace stickfall::test {

// A screenshot read back from its PNG, looked at in screen points as the game places things.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // RGBA, rows top-down as in the file

  bool Load(const std::filesystem::path& path) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) return false;
    pixels.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
  }
  // At a screen point (pixels from the bottom-left, unlike the file's rows), 0..1 per channel;
  // points past an edge read the edge.
  glm::vec3 At(glm::vec2 point) const {
    const int x = std::clamp(static_cast<int>(point.x), 0, width - 1);
    const int y = std::clamp(height - 1 - static_cast<int>(point.y), 0, height - 1);
    const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  }
};

}  // namespace stickfall::test
