#pragma once

namespace sf {

// A scene loading in the background. Progress climbs to 0.9 while the scene is prepared; with
// allowSceneActivation off it waits there. Once activation is allowed the scene replaces the
// active one at the end of that frame, progress becomes 1 and isDone true.
struct AsyncOperation {
  int buildIndex = -1;
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
};

}  // namespace sf
