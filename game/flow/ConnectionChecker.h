#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace stickfall {

// Watches internet reachability: onConnection every frame while reachable, onNoConnection once
// per showInSeconds of unbroken game time without it.
class ConnectionChecker : public sf::Component {
 public:
  static inline sf::Ref<ConnectionChecker> instance;

  int showInSeconds = 30;
  sf::Event<> onConnection;
  sf::Event<> onNoConnection;

  void CheckConnection();
  void Connection();
  void NoConnection();

  void OnCreate() override { instance = this; }
  void OnUpdate() override;

  bool connection() const { return _connection; }

 private:
  bool _connection = false;
  float t = 0;
};

}  // namespace stickfall
