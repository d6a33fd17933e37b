#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/replay/ReplayFile.h"
#include "engine/input/InputRecorder.h"

namespace sf {
class Engine;
class Input;
class Screen;
}  // namespace sf

namespace stickfall {

// Writes a run down as a replay file (app/replay/ReplayFile.h) while it plays: the start before
// the game loads anything, then every input event Input applies, whatever its source, the screen
// whenever it changes, a world hash every ReplayFile::kCheckInterval frames, and the end.
//
// It only watches: the game plays exactly as it would unrecorded (its frames must be fixed ones
// for a replay to mean anything, which the caller sees to). The file is written to a temporary
// beside it ("FILE.<pid>.tmp") and renamed over FILE only once the end line is in, so a crash
// leaves the temporary, never a FILE that looks complete. Ctrl-C or SIGTERM while recording ends
// the run after the frame under way and still writes the file, its end marked "interrupted"; a
// second signal kills as usual.
class ReplayRecorder : public sf::InputRecorder {
 public:
  ReplayRecorder() = default;
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Before the game loads anything: takes the content hash, the save file in the data folder as
  // it is now and the screen the game boots on, opens the temporary and writes the header. False,
  // with error(), when the file cannot be made.
  bool Begin(const std::filesystem::path& path, uint64_t seed, double frameSeconds,
             const sf::Screen& bootScreen);
  // From the engine's next frame on, which is the run's frame 0: watches input and the screen.
  void Attach(sf::Engine& engine, sf::Input& input, const sf::Screen& screen);
  // After the run: stops watching, writes the end (the frames played and the world hash after
  // them; `framesAsked` 0 means the run had no frame limit) and moves the file into place. False,
  // with error(), when it could not be written; no file is left then.
  bool Finish(uint64_t framesAsked);

  const std::string& error() const { return _error; }
  const std::filesystem::path& path() const { return _path; }

  void OnFrame(uint64_t frame) override;
  void OnEvent(uint64_t frame, const sf::InputEvent& event) override;

 private:
  void Write(const char* line, int length);
  void Close();
  void InstallSignalHandlers();
  void RestoreSignalHandlers();

  std::filesystem::path _path;
  std::filesystem::path _temporary;
  std::FILE* _file = nullptr;
  bool _writeFailed = false;
  std::string _error;
  sf::Engine* _engine = nullptr;
  sf::Input* _input = nullptr;
  const sf::Screen* _screen = nullptr;
  ReplayFile::Screen _lastScreen;
  uint64_t _firstFrame = 0;
  bool _interrupted = false;
  bool _handlersInstalled = false;
};

}  // namespace stickfall
