/*
 * Reads the scene's wave every frame and turns its monster counts into a fill anchor and a number,
 * writing to the widgets only when the count left has changed.
 */
#include "game/ui/WaveBar.h"

#include <algorithm>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyController.h"

namespace stickfall {

void WaveBar::Count(int& left, int& total) {
  left = total = 0;
  const EnemyController* wave = EnemyController::scr.Get();
  if (wave == nullptr) return;
  if (wave->largeWave()) {
    total = 1;
    left = wave->activeMonster.empty() ? 0 : 1;
    return;
  }
  total = static_cast<int>(wave->smallBossList.size() + wave->bigBossList.size());
  // Held at 0 or above in case the dead outnumber the lists. With 3 small and 2 big bosses and 1
  // small one dead, 5 - 1 - 0 leaves 4.
  left = std::max(0, total - wave->smallDeadCount() - wave->bigDeadCount());
}

void WaveBar::OnUpdate() {
  int left = 0, total = 0;
  Count(left, total);
  // Count never gives -1, the starting value, so the first update gets past this check.
  if (left == _shownLeft) return;
  _shownLeft = left;
  if (sf::RectTransform* rect = fill.Get()) {
    rect->anchorMax.x = total > 0 ? static_cast<float>(left) / static_cast<float>(total) : 1.0f;
  }
  if (sf::Text* text = label.Get()) text->text = total > 0 ? std::to_string(left) : std::string();
}

}  // namespace stickfall
