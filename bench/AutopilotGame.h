#pragma once

// A whole game played by the autopilot, headless, as the autopilot benchmarks set it up: the
// engine seeded with 1 before the session is made, then the session, then an autopilot that
// stops once `levels` levels were won. The caller adds the autopilot (or a source that hands it
// the frames) to session.input and starts the session.

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/AutoplayRequest.h"
#include "engine/core/Engine.h"
#include "game/framework/GameSession.h"

namespace bench {

struct AutopilotGame {
  explicit AutopilotGame(int levels) : session(Seeded(engine)), pilot(engine, Request(levels)) {}

  sf::Engine engine;
  stickfall::GameSession session;
  stickfall::Autopilot pilot;

 private:
  static sf::Engine& Seeded(sf::Engine& engine) {
    engine.random.Seed(1);
    return engine;
  }
  static stickfall::AutoplayRequest Request(int levels) {
    stickfall::AutoplayRequest request;
    request.requested = true;
    request.levels = levels;
    return request;
  }
};

}  // namespace bench
