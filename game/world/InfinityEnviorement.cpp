/*
 * Chooses a platform template by the saved environment index, lays copies of it in a row along
 * local z and recycles those that pass a threshold. OnStart has to fill the list first, then
 * derive the spacing and threshold from it, and only then set the platforms moving. OnUpdate works
 * from those two values and the list, which stays empty if the setup stops early.
 */
#include "game/world/InfinityEnviorement.h"

#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/framework/SA.h"
#include "game/world/PlatformMover.h"

namespace stickfall {

void InfinityEnviorement::OnStart() {
  const int templates = static_cast<int>(platformPrefs.size());
  if (templates == 0) {
    sf::Log::Error("InfinityEnviorement: platformPrefs is empty, so there is no ground");
    return;
  }
  // The record advances the index one step per win and wraps it here, in memory only. A record
  // from a build with more environments may hold a larger index: it is brought into range the
  // same way, so it plays instead of reading past the list.
  int& stored = SA::SaveData.enviorement_index;
  if (stored >= templates || stored < 0) {
    // In C++ the remainder of a negative number is negative or zero, hence the added templates and
    // second remainder. With 3 templates, 7 becomes 1 and -1 becomes 2.
    stored = stored == templates ? 0 : ((stored % templates) + templates) % templates;
  }
  envIndex = stored;

  sf::ObjectTemplate* platform = platformPrefs[static_cast<size_t>(envIndex)];
  if (platform == nullptr || platform->root() == nullptr) {
    sf::Log::Error("InfinityEnviorement: platformPrefs/" + std::to_string(envIndex) +
                   " is not set, so there is no ground");
    return;
  }
  platformList.clear();
  for (int i = 0; i < spawnCount; ++i) {
    sf::SceneObject* copy = platform->Instantiate(&transform());
    auto* mover = copy->GetComponent<PlatformMover>();
    if (mover == nullptr) {
      if (i == 0) {
        sf::Log::Error("InfinityEnviorement: platformPrefs/" + std::to_string(envIndex) +
                       " has no PlatformMover on its root; one is added to each copy");
      }
      mover = copy->AddComponent<PlatformMover>();
    }
    platformList.push_back(mover);
  }
  // A spawnCount of 0 or less gives an empty row, and the spacing below is read from its first
  // platform.
  if (platformList.empty()) return;

  // With a z scale of 50 and the default count and start, the platforms sit at -100, -50, 0 and
  // 50, and the threshold is 50 * (4 - 2) = 100.
  _zOffset = platformList[0]->transform().localScale().z;
  for (size_t i = 0; i < platformList.size(); ++i) {
    sf::Transform& tr = platformList[i]->transform();
    glm::vec3 position = tr.localPosition();
    // The index is cast to int before the sum because startIndex may be negative, which unsigned
    // arithmetic would turn into a huge number.
    position.z = _zOffset * static_cast<float>(static_cast<int>(i) + startIndex);
    tr.SetLocalPosition(position);
  }
  _zThreshold = _zOffset * static_cast<float>(static_cast<int>(platformList.size()) + startIndex);
  StartInfinity();
}

void InfinityEnviorement::StartInfinity() {
  for (PlatformMover* platform : platformList) platform->move = true;
}

void InfinityEnviorement::DropRiders(PlatformMover& platform) {
  sf::SceneObject* point = platform.parentPoint.Get();
  if (point == nullptr) return;
  // Riders are only switched off here, neither detached nor destroyed.
  for (sf::Transform* rider : point->transform().children()) rider->gameObject().SetActive(false);
}

void InfinityEnviorement::OnUpdate() {
  // The shift is the length of the whole row, not of one platform: 4 * 50 = 200 in the example
  // above.
  const float rowLength = _zOffset * static_cast<float>(platformList.size());
  for (PlatformMover* platform : platformList) {
    if (platform->transform().localPosition().z >= _zThreshold) {
      DropRiders(*platform);
      platform->ChangePosition({0, 0, -rowLength});
    }
  }
}

}  // namespace stickfall
