/*
 * Tracks how many stickmen a part has left. Init gathers the holders through Add, which links each
 * one back to this part. The count then falls by one per DetectChild call until Dead reports the
 * part to the BossManager above it.
 */
#include "game/enemies/BodyPart.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/services/SoundService.h"
#include "game/enemies/BossManager.h"
#include "game/enemies/StickmanHolder.h"

namespace stickfall {

BossManager* BodyPart::bossManager() const { return _bossManager.Get(); }

void BodyPart::Init() {
  std::vector<StickmanHolder*> own;
  ComponentsInOwnTree(gameObject(), own);
  stickmanList.clear();
  stickmanList.reserve(own.size() + additionalList.size());
  for (StickmanHolder* holder : own) Add(holder);
  for (const sf::Ref<StickmanHolder>& extra : additionalList) {
    if (StickmanHolder* holder = extra.Get()) Add(holder);
  }
  // Taken from the finished list, not from the two sources, so duplicates and empty references do
  // not inflate the health.
  _bodyHealth = static_cast<int>(stickmanList.size());
  _bossManager = GetComponentInParent<BossManager>(true);
}

// A holder counted twice would sever the part early; one listed by another part too must tell
// both, so the holder keeps every part that lists it.
void BodyPart::Add(StickmanHolder* holder) {
  const auto same = [holder](const sf::Ref<StickmanHolder>& listed) {
    return listed.Get() == holder;
  };
  if (std::any_of(stickmanList.begin(), stickmanList.end(), same)) {
    sf::Log::Warning("BodyPart: " + gameObject().HierarchyPath() + " lists " +
                     holder->gameObject().HierarchyPath() + " twice; it counts once");
    return;
  }
  stickmanList.emplace_back(holder);
  holder->Init(this);
}

void BodyPart::DetectChild() {
  _bodyHealth -= 1;
  // With 10 holders the limit is 3, so the seventh loss severs the part. Later losses pass this
  // test too and are stopped by _isDead.
  if (static_cast<float>(stickmanList.size()) * kSeverShare >= static_cast<float>(_bodyHealth)) {
    Dead();
  }
}

void BodyPart::Dead() {
  if (_isDead) return;
  sf::SoundService::Current().Play("Sever");
  if (BossManager* monster = _bossManager.Get()) monster->SeverBodyPart(myPartType);
  _isDead = true;
}

}  // namespace stickfall
