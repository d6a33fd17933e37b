#include "game/enemies/StickmanHolder.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace stickfall {

void StickmanHolder::Dead(bool removeList, bool explode) {
  (void)removeList;
  (void)explode;
  if (_isDead) return;
  _isDead = true;
  if (sf::Collider* collider = GetComponent<sf::Collider>()) collider->SetEnabled(false);
  gameObject().SetActive(false);
}

}  // namespace stickfall
