#pragma once

namespace sf {
class SceneManager;
}

namespace stickfall {

// Until the game's own boot scene exists: build index 0 holds one object that logs a line every
// second of play, so a headless run shows that frames, time and routines advance.
void RegisterPlaceholderScenes(sf::SceneManager& scenes);

}  // namespace stickfall
