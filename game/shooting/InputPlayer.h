#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stickfall {

// The aim flag: the primary pointer is held during play. It is frozen outside play and while the
// avatar jumps into its vehicle; the avatar clears it when the jump ends without the pointer held.
class InputPlayer : public sf::Component {
 public:
  // A small helper that clears the aim flag when told the magazine is empty.
  class Info {
   public:
    enum class InfoType { empty = 0, magazineIsEmpty = 1 };
    void GetInfo(InfoType type);
  };

  static inline sf::Ref<InputPlayer> scr;

  bool isAim = false;

  Info& info() { return _info; }

  void OnCreate() override { scr = this; }
  void OnUpdate() override;

 private:
  Info _info;
};

}  // namespace stickfall
