#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/replay/ReplayFile.h"
#include "engine/input/InputSource.h"
#include "engine/services/DeviceProfile.h"

namespace sf {
class Engine;
class Screen;
}  // namespace sf

namespace stickfall {

// Plays a replay file back as an input source: the recorded events at their frames, the screen
// changes, and at each check line the world hash compared with the recorded one. The first
// difference stops the run after that frame; nothing of the player's is touched, since the game
// runs on a scratch data folder holding the recorded save.
//
//   ReplayPlayer replay;
//   replay.Load(path) && replay.SameContent(message) && replay.PrepareDataFolder();
//   ... the engine with replay.file().seed, a session on replay.file().screen, Start() ...
//   replay.Attach(engine, screen); input.AddSource(replay);  ... run replay.file().frames ...
//   replay.Finish(line);  // the last line and the exit code
class ReplayPlayer : public sf::InputSource {
 public:
  ReplayPlayer() = default;
  ~ReplayPlayer() override;
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // False, with error() naming the file and the line, for a file that is not a whole replay.
  bool Load(const std::filesystem::path& path);
  // False, with `message` saying so, when the recording was made on other content than the
  // assets folder's.
  bool SameContent(std::string& message) const;
  // Makes a scratch data folder holding the recorded save file (or none) and points the data
  // folder at it; it is removed when the player goes. False, with error(), if it cannot be made.
  bool PrepareDataFolder();

  const ReplayFile& file() const { return _file; }
  // The screen of the run's first frame, as a profile for the window to show it at.
  const sf::DeviceProfile& WindowProfile() const { return _windowProfile; }

  // Writes the world hash at the start of every frame to `path`, "FRAME HASH" one a line, and at
  // frame `objectsAt` (when given) every object it covers, one a line: diffing the traces of two
  // replays (headless and in the window) shows the first frame they part and what parted. False,
  // with error(), when the file cannot be made. The hash costs milliseconds in a full level.
  bool Trace(const std::filesystem::path& path, std::optional<uint64_t> objectsAt);

  // After the game's start: the engine's next frame is the recording's frame 0.
  void Attach(sf::Engine& engine, sf::Screen& screen);
  void Emit(uint64_t frame, sf::Input& input) override;

  // After the run: the line that says whether it ended as recorded, and the exit code (0 when
  // it did).
  int Finish(std::string& line) const;

  const std::string& error() const { return _error; }

 private:
  void WriteTrace(uint64_t run, uint64_t hash) const;

  ReplayFile _file;
  std::string _error;
  std::filesystem::path _scratch;
  sf::DeviceProfile _windowProfile;
  sf::Engine* _engine = nullptr;
  sf::Screen* _screen = nullptr;
  uint64_t _firstFrame = 0;
  size_t _next = 0;
  bool _diverged = false;
  uint64_t _divergedFrame = 0;
  uint64_t _divergedHash = 0;
  uint64_t _expectedHash = 0;
  std::FILE* _trace = nullptr;
  std::optional<uint64_t> _traceObjectsAt;
};

}  // namespace stickfall
