#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace stickfall {

// The poses a live stickman shows, chosen by the name of its animator's motion.
enum class StickmanMotion { Idle, Run, Aim, Jump, Limp, LimpRight, Down, Dead };

// A procedural pose for the six-bone stickman mesh: a turn of each bone about its own joint, and
// a placement of the whole figure in the renderer's space (sitting down, lying dead). The engine
// keeps only the animator's state and time; this is where they become limbs.
struct StickmanPose {
  std::array<glm::quat, 6> bones;  // in the order of Mesh::StickmanBone
  glm::mat4 body{1};

  // Names are matched by the word they contain, ignoring case ("Run", "runCycle", "isDead"
  // states named "dead"...); a name with none of the words is the idle stance.
  static StickmanMotion MotionFromName(std::string_view name);
  // phase: 0..1 through the motion's cycle. height: the figure's height, for how far it sits.
  static StickmanPose For(StickmanMotion motion, float phase, float height);
};

}  // namespace stickfall
