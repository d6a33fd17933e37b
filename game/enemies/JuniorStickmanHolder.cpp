#include "game/enemies/JuniorStickmanHolder.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/enemies/BodyPartJunior.h"

namespace stickfall {

BodyPartJunior* JuniorStickmanHolder::bodyPart() const { return _myBodyPart.Get(); }
void JuniorStickmanHolder::InitBody(BodyPartJunior* bodyPart) { _myBodyPart = bodyPart; }
void JuniorStickmanHolder::Init() {}
void JuniorStickmanHolder::Active() {}
void JuniorStickmanHolder::InstantiateStickman() {}
void JuniorStickmanHolder::ChangeMat(bool) {}

void JuniorStickmanHolder::Dead(bool removeList, bool explode) {
  (void)removeList;
  (void)explode;
  if (_isDead) return;
  _isDead = true;
  if (sf::Collider* own = GetComponent<sf::Collider>()) own->SetEnabled(false);
  gameObject().SetActive(false);
}

}  // namespace stickfall
