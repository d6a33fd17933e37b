#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace sf {
class Engine;
class ObjectTemplate;
class Scene;
class SceneObject;
class Transform;
}  // namespace sf

namespace stickfall {

// The copies a level's wave makes one per stickman (the runners and the hidden ragdolls), kept
// across levels so that the process holds the same objects at the first level as at the largest
// wave: a wave takes them from here instead of copying its templates, and every copy comes back,
// put back as it was made, when the level's scene is unloaded.
//
// It lives on the persistent framework object, added when the game loads, and is filled there
// for the largest wave of the shipped levels, read from their content (the most stickmen any one
// level's wave makes, per template), before the first level exists. Copies are handed out in the order
// they were made and all come back at the end of a level, so every level takes the same copies in
// the same order, whatever was played before it. A pool that runs out makes another copy and
// keeps it (logged once per template when it was sized from the levels; quietly in a pool made
// empty, as a test makes one). Without a pool (a test's own scene) waves copy their templates.
class WavePool : public sf::Component {
 public:
  static inline sf::Ref<WavePool> instance;

  WavePool() = default;
  // One per engine, never copied: its unload hook points at it.
  WavePool(const WavePool&) = delete;
  WavePool& operator=(const WavePool&) = delete;

  // This engine's pool; made empty, on an object of its own in the persistent scene, when there
  // is none.
  static WavePool& Ensure(sf::Engine& engine);
  // A copy of `pref` as it was made, inactive, a child of `parent` with the template root's local
  // placement (parent nullptr: at the world's origin, for the caller to place): from the pool
  // when there is one, else a new copy as Instantiate makes it.
  static sf::SceneObject* Make(sf::ObjectTemplate* pref, sf::Transform* parent);

  struct Need {
    sf::ObjectTemplate* pref = nullptr;
    size_t count = 0;
  };
  // The copies the wave of Levels/Level `number` makes, per template, read from its content: a
  // runner and a ragdoll per holder of each boss, a ragdoll per holder of its large monster.
  // Nothing for a level with no file or no wave (the file's fault is logged).
  static std::vector<Need> LevelNeeds(sf::Engine& engine, int number);
  // The most of each template that any one of levels 1..levelCount asks for.
  static std::vector<Need> ShippedNeeds(sf::Engine& engine, int levelCount);

  // Fills the pool for the largest wave of the level templates found, Levels/Level 1 up to the
  // first number with no file.
  void FillForShippedLevels();
  // Makes copies until `count` of `pref` are in the pool. They stay active (their colliders,
  // bodies and joints off) until the next frame has started them, and are then switched off and
  // put back as made: a component that has started joins the frame's lists the moment it is
  // enabled, one that has not waits for the next frame's starts, so a copy used for the first
  // time would otherwise run a frame behind one used before.
  void Fill(sf::ObjectTemplate* pref, size_t count);
  sf::SceneObject* Take(sf::ObjectTemplate& pref, sf::Transform* parent);
  // Puts every copy handed out back as it was made, under the pool, and makes them all free
  // again, first to last. Runs when a scene is unloaded, before its objects are destroyed.
  void GiveBackAll();

  // Copies of `pref` in the pool, and how many are handed out now.
  size_t size(const sf::ObjectTemplate* pref) const;
  size_t lent(const sf::ObjectTemplate* pref) const;
  // Copies made after the fill because a pool ran out (0 when the fill was right).
  size_t grown() const { return _grown; }
  // Whether the fill was sized from level content.
  bool sized() const { return _sized; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct Entry {
    sf::ObjectTemplate* pref = nullptr;
    std::vector<sf::Ref<sf::SceneObject>> copies;
    size_t lent = 0;
    bool warned = false;
  };
  class UnloadHook : public sf::EngineSystem {
   public:
    explicit UnloadHook(WavePool& pool) : _pool(pool) {}
    void OnSceneUnloading(sf::Scene& scene) override;

   private:
    WavePool& _pool;
  };

  Entry& EntryOf(sf::ObjectTemplate* pref);
  const Entry* FindEntry(const sf::ObjectTemplate* pref) const;
  // warm: left active, its physics off, until the frame after (see Fill); else inactive.
  sf::SceneObject* MakeCopy(sf::ObjectTemplate& pref, bool warm);
  sf::Routine WarmUp();
  // A copy left active by Fill is switched off and put back as made.
  static void EndWarmUp(sf::SceneObject& copy, const sf::ObjectTemplate& pref);

  std::vector<Entry> _entries;
  UnloadHook _hook{*this};
  bool _hooked = false;
  bool _warming = false;
  bool _sized = false;
  size_t _grown = 0;
};

}  // namespace stickfall
