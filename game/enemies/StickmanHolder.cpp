#include "game/enemies/StickmanHolder.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/enemies/BodyPart.h"

namespace stickfall {

BodyPart* StickmanHolder::bodyPart() const { return _myBodyPart.Get(); }
void StickmanHolder::OnCreate() {}
void StickmanHolder::Init(BodyPart* bodyPart) { _myBodyPart = bodyPart; }
void StickmanHolder::Init() {}
void StickmanHolder::InstantiateStickman() {}
void StickmanHolder::ChangeMat(bool) {}

void StickmanHolder::Dead(bool removeList, bool explode) {
  (void)removeList;
  (void)explode;
  if (_isDead) return;
  _isDead = true;
  if (sf::Collider* own = GetComponent<sf::Collider>()) own->SetEnabled(false);
  gameObject().SetActive(false);
}

}  // namespace stickfall
