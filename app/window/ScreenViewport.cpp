/*
 * Fits a screen of fixed proportions into a drawable area or a desktop, and maps drawable points
 * back to the screen.
 */
#include "app/window/ScreenViewport.h"

#include <algorithm>
#include <cmath>

namespace stickfall {

// The smaller ratio wins, so the whole screen shows, centred between bars. A 1000x2000 screen in
// an 800x1000 drawable scales by 0.5 to 500x1000, with origin (150, 0).
ScreenViewport ScreenViewport::Fit(glm::ivec2 screenSize, glm::ivec2 drawableSize) {
  ScreenViewport view;
  view.screenSize = glm::max(screenSize, glm::ivec2(1));
  view.drawableSize = glm::max(drawableSize, glm::ivec2(1));
  const double scale = std::min(static_cast<double>(view.drawableSize.x) / view.screenSize.x,
                                static_cast<double>(view.drawableSize.y) / view.screenSize.y);
  view.size = glm::max(glm::ivec2(static_cast<int>(std::lround(view.screenSize.x * scale)),
                                  static_cast<int>(std::lround(view.screenSize.y * scale))),
                       glm::ivec2(1));
  view.size = glm::min(view.size, view.drawableSize);
  view.origin = (view.drawableSize - view.size) / 2;
  return view;
}

// Points in the bars are not clamped: they land below 0 or beyond screenSize.
glm::vec2 ScreenViewport::ToScreen(glm::vec2 drawablePoint) const {
  return (drawablePoint - glm::vec2(origin)) * glm::vec2(screenSize) / glm::vec2(size);
}

glm::ivec2 WindowSizeForProfile(glm::ivec2 profileSize, glm::ivec2 available) {
  const glm::ivec2 profile = glm::max(profileSize, glm::ivec2(1));
  const glm::ivec2 room = glm::max(available, glm::ivec2(1));
  const double scale = std::min({1.0, static_cast<double>(room.x) / profile.x,
                                 static_cast<double>(room.y) / profile.y});
  // The casts round down, so the window never outgrows the room; the 1.0 above keeps it from being
  // enlarged.
  return glm::max(glm::ivec2(static_cast<int>(profile.x * scale), static_cast<int>(profile.y * scale)),
                  glm::ivec2(1));
}

}  // namespace stickfall
