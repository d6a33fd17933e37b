/*
 * Polls reachability each update and raises one of two events from the result, which stays cached
 * for Connection and NoConnection.
 */
#include "game/flow/ConnectionChecker.h"

#include "engine/core/Engine.h"
#include "engine/services/DeviceServices.h"

namespace stickfall {

void ConnectionChecker::CheckConnection() {
  _connection = sf::DeviceServices::Current().IsInternetReachable();
}

void ConnectionChecker::Connection() {
  if (_connection) onConnection.Invoke();
}

void ConnectionChecker::NoConnection() {
  if (!_connection) onNoConnection.Invoke();
}

void ConnectionChecker::OnUpdate() {
  CheckConnection();
  if (_connection) {
    // Any reachable frame restarts the wait, so separate short outages never add up.
    t = 0;
    onConnection.Invoke();
    return;
  }
  t += engine().time.deltaTime();
  if (t >= static_cast<float>(showInSeconds)) {
    t = 0;
    onNoConnection.Invoke();
  }
}

}  // namespace stickfall
