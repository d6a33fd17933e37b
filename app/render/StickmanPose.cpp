#include "app/render/StickmanPose.h"

#include <cctype>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"

namespace stickfall {
namespace {

bool Contains(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return false;
  for (size_t at = 0; at + word.size() <= text.size(); ++at) {
    size_t i = 0;
    while (i < word.size() &&
           std::tolower(static_cast<unsigned char>(text[at + i])) == word[i]) {
      ++i;
    }
    if (i == word.size()) return true;
  }
  return false;
}

// A turn about the bone's x axis, which swings a hanging limb: positive swings it back (-z),
// negative forward (+z), since the figure faces +z.
glm::quat Swing(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
// A turn about z, which lifts an arm sideways: positive lifts the right arm (+x side).
glm::quat Spread(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

}  // namespace

StickmanMotion StickmanPose::MotionFromName(std::string_view name) {
  // Strongest first: a state called "deadRun" is a dead one.
  if (Contains(name, "dead") || Contains(name, "die")) return StickmanMotion::Dead;
  if (Contains(name, "down") || Contains(name, "fall")) return StickmanMotion::Down;
  if (Contains(name, "limp") || Contains(name, "injured")) {
    return Contains(name, "right") ? StickmanMotion::LimpRight : StickmanMotion::Limp;
  }
  if (Contains(name, "jump")) return StickmanMotion::Jump;
  if (Contains(name, "aim") || Contains(name, "fire") || Contains(name, "shoot")) {
    return StickmanMotion::Aim;
  }
  if (Contains(name, "run") || Contains(name, "walk")) return StickmanMotion::Run;
  return StickmanMotion::Idle;
}

StickmanPose StickmanPose::For(StickmanMotion motion, float phase, float height) {
  using B = sf::Mesh::StickmanBone;
  StickmanPose pose;
  pose.bones.fill(glm::quat(1, 0, 0, 0));
  const float k = height / 1.8f;
  const float wave = std::sin(phase * 6.2831853f);
  switch (motion) {
    case StickmanMotion::Idle:
      pose.bones[B::kLeftArm] = Spread(-8);
      pose.bones[B::kRightArm] = Spread(8);
      break;
    case StickmanMotion::Run:
      pose.bones[B::kLeftLeg] = Swing(40 * wave);
      pose.bones[B::kRightLeg] = Swing(-40 * wave);
      pose.bones[B::kLeftArm] = Swing(-35 * wave);
      pose.bones[B::kRightArm] = Swing(35 * wave);
      pose.bones[B::kTorso] = Swing(-10);
      pose.body = glm::translate(glm::mat4(1), {0, 0.04f * k * std::abs(wave), 0});
      break;
    case StickmanMotion::Aim:
      pose.bones[B::kLeftArm] = Swing(-80) * Spread(12);
      pose.bones[B::kRightArm] = Swing(-90);
      pose.bones[B::kLeftLeg] = Swing(-12);
      pose.bones[B::kRightLeg] = Swing(12);
      break;
    case StickmanMotion::Jump:
      pose.bones[B::kLeftArm] = Spread(-150);
      pose.bones[B::kRightArm] = Spread(150);
      pose.bones[B::kLeftLeg] = Swing(-30);
      pose.bones[B::kRightLeg] = Swing(25);
      pose.body = glm::translate(glm::mat4(1), {0, 0.25f * k * std::sin(phase * 3.1415927f), 0});
      break;
    case StickmanMotion::Limp:
    case StickmanMotion::LimpRight: {
      // The hurt leg stays stiff and the body sways over the good one.
      const bool right = motion == StickmanMotion::LimpRight;
      const float side = right ? 1.0f : -1.0f;
      pose.bones[right ? B::kRightLeg : B::kLeftLeg] = Swing(8 * wave);
      pose.bones[right ? B::kLeftLeg : B::kRightLeg] = Swing(-30 * wave);
      pose.bones[B::kTorso] = Spread(side * (10 + 6 * wave));
      pose.bones[B::kLeftArm] = Spread(-20);
      pose.bones[B::kRightArm] = Spread(20);
      break;
    }
    case StickmanMotion::Down:
      // Sitting: legs straight ahead, hips on the ground, arms propping behind.
      pose.bones[B::kLeftLeg] = Swing(-90);
      pose.bones[B::kRightLeg] = Swing(-90);
      pose.bones[B::kLeftArm] = Swing(35) * Spread(-15);
      pose.bones[B::kRightArm] = Swing(35) * Spread(15);
      pose.bones[B::kTorso] = Swing(15);
      pose.body = glm::translate(glm::mat4(1), {0, -0.74f * k, 0});
      break;
    case StickmanMotion::Dead:
      // On its back, head towards -z, limbs spread.
      pose.bones[B::kLeftArm] = Spread(-70);
      pose.bones[B::kRightArm] = Spread(70);
      pose.bones[B::kLeftLeg] = Spread(-15);
      pose.bones[B::kRightLeg] = Spread(15);
      pose.body = glm::translate(glm::mat4(1), {0, 0.1f * k, 0}) *
                  glm::rotate(glm::mat4(1), glm::radians(-90.0f), glm::vec3(1, 0, 0));
      break;
  }
  return pose;
}

}  // namespace stickfall
