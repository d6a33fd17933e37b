#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/enemies/BodyPart.h"

namespace sf {
class Animator;
class Component;
class Material;
class ObjectTemplate;
class Random;
class SceneObject;
class Time;
class Transform;
}  // namespace sf

namespace stickfall {

class JuniorStickmanHolder;
class StickmanEnemy;

// What the junior and big bosses do alike with their runners and their bodies: the runners made
// ahead of play, sent out from the sides or stood on the boss, released one by one, the first
// free holder, the answer to a severed part, and the lift after going down. Never instantiated.
class BossRunners {
 public:
  BossRunners() = delete;

  static constexpr float kSide = 12;
  static constexpr float kDepth = 10;
  static constexpr float kLift = 0.1f;
  static constexpr float kLiftTime = 0.25f;

  // `count` runners from `pref`, children of the boss, inactive. Made when the wave builds the
  // boss, so a start in mid-level copies nothing.
  static void Make(sf::Component& boss, sf::ObjectTemplate* pref, size_t count,
                   std::vector<sf::Ref<StickmanEnemy>>& out);
  // The next unsent runner, or nullptr once all are sent (logged: the pool does not grow).
  static StickmanEnemy* Take(const sf::SceneObject& boss,
                             const std::vector<sf::Ref<StickmanEnemy>>& runners, int& sent);
  // Hidden, in the boss's colour, kSide units to a random side and up to kDepth units behind,
  // running at the boss. The side is drawn before the depth.
  static void SendFromSide(StickmanEnemy& runner, sf::Transform& boss, sf::Material* material,
                           sf::Random& random);
  // Shown at once on the boss itself, running at it (the first level's start).
  static void SendOnBoss(StickmanEnemy& runner, sf::Transform& boss, sf::Material* material);
  // Shows runners first .. first+count-1 of the list, runner i at `interval` x i real seconds
  // after the call (read from `clock`), the first at once. Each release is due at its own time
  // from the start, so a frame's rounding of one wait does not push back every later runner.
  static sf::Routine Release(const std::vector<sf::Ref<StickmanEnemy>>& runners, int first,
                             int count, double interval, const sf::Time& clock);
  // The first holder in list order no runner has claimed; nullptr when every one is taken.
  static JuniorStickmanHolder* FirstFree(const std::vector<sf::Ref<JuniorStickmanHolder>>& holders);
  // What the boss must still do at a severed part; the rest is done here.
  enum class Severed { nothing, goDown, die };
  // Records `partType` in `severed` and answers its count n: 1 limps on a severed leg, 2 tells
  // the wave and sets "isDown" (the boss then lifts itself once), 3 dies, more logs "abartma".
  // `logCount`: the count is logged first, as the junior boss does.
  static Severed Sever(std::vector<BodyPart::PartType>& severed, BodyPart::PartType partType,
                       sf::Animator* animator, bool logCount);
  // Lifts `body` by kLift in local y over kLiftTime, closing the gap by the share of the time gone
  // each frame.
  static sf::Routine Lift(sf::Transform& body);
};

}  // namespace stickfall
