#pragma once

#include <glm/glm.hpp>

namespace stickfall {

// Where the game's screen lies in the window. Without a device profile the screen is the window's
// drawable area. With one, the screen keeps the profile's pixel size and is shown scaled into the
// drawable, centred, with bars where the aspects differ, so the game lays out exactly as on that
// phone. Both the renderer (its viewport) and the pointer (window pixels to screen pixels) use
// this one mapping, so a click lands where the element is drawn.
struct ScreenViewport {
  glm::ivec2 screenSize{1};
  glm::ivec2 drawableSize{1};
  // In drawable pixels from the bottom-left corner.
  glm::ivec2 origin{0};
  glm::ivec2 size{1};

  static ScreenViewport Fit(glm::ivec2 screenSize, glm::ivec2 drawableSize);
  // A drawable pixel (from the bottom-left) as a screen pixel; points on the bars map outside
  // the screen, as a finger beside the phone would.
  glm::vec2 ToScreen(glm::vec2 drawablePoint) const;
};

// The window size for a device profile: the profile's aspect, as large as fits in `available`
// (the desktop's usable area), never larger than the profile itself.
glm::ivec2 WindowSizeForProfile(glm::ivec2 profileSize, glm::ivec2 available);

}  // namespace stickfall
