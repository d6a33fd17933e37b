#pragma once

#include "engine/core/Component.h"
#include "game/flow/PanelType.h"

namespace stickfall {

// Names the kind of panel its object is; the panel manager finds panels by it.
class PanelTypeHolder : public sf::Component {
 public:
  PanelType panelType = PanelType::menu;
};

}  // namespace stickfall
