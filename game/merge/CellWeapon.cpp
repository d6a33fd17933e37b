/*
 * Applies a change of weapon: the avatar is armed, the cell tinted, the level recorded in memory
 * and the tutorial told. Saving is left to the caller.
 */
#include "game/merge/CellWeapon.h"

#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/flow/TutorialScript.h"
#include "game/framework/SA.h"
#include "game/merge/MergeManager.h"

namespace stickfall {

void CellWeapon::ChangePlayerWeapon(MergeItem::ItemType type) {
  const int number = static_cast<int>(type);
  MergeManager::ArmAvatar(number);
  const GameManager* game = GameManager::instance.Get();
  // A number without a colour leaves the background as it was.
  if (bg && game != nullptr && number >= 0 && number < static_cast<int>(game->bgColors.size())) {
    bg->color = game->bgColors[static_cast<size_t>(number)].vec4();
  }
  SA::SaveData.weaponLevel = number;
  TutorialScript::WeaponCellFilled();
}

}  // namespace stickfall
