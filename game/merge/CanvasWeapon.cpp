/*
 * Switches the unlock screen to one item type: the display objects are hidden, the matching one is
 * shown, the background takes its entry from GameManager's bgColors, and the panel opens last.
 */
#include "game/merge/CanvasWeapon.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/services/SoundService.h"
#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"

namespace stickfall {

void CanvasWeapon::UnlockWeapon(int level) {
  sf::SoundService::Current().Play("Unlock");
  for (const sf::Ref<sf::SceneObject>& display : weaponList) {
    if (display) display->SetActive(false);
  }
  const GameManager* game = GameManager::instance.Get();
  if (bg && game != nullptr && level >= 0 && level < static_cast<int>(game->bgColors.size())) {
    bg->color = game->bgColors[static_cast<size_t>(level)].vec4();
  }
  // level counts from zero: level 2 shows weaponList[2] and reads "Level 3". A level outside the
  // list leaves the displays hidden, while the text and panel still follow.
  if (level >= 0 && level < static_cast<int>(weaponList.size()) && weaponList[static_cast<size_t>(level)]) {
    weaponList[static_cast<size_t>(level)]->SetActive(true);
  }
  if (weaponLevelText) weaponLevelText->text = "Level " + std::to_string(level + 1);
  if (PanelManager* panels = PanelManager::manager.Get()) panels->Activate(PanelType::weapon, true);
}

}  // namespace stickfall
