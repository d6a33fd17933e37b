#include "game/framework/GameContent.h"

namespace stickfall {

void RegisterGameContent() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterFrameworkContent();
  RegisterFlowContent();
  RegisterUiContent();
}

}  // namespace stickfall
