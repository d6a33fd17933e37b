#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/services/ScreenRect.h"

namespace stickfall {

// A recorded run as text: how it started and every input event by frame number, so the run can
// be played again and shown to end in the same world. One line each, `#` starts a comment:
//
//   stickfall-replay 1
//   seed 7
//   content 3f0c2a9d41b7e650               the content hash (see ContentHash)
//   screen 1080 1920 safe 0 0 1080 1920    the screen the game booted on
//   frame-seconds 0.016666666666666666     every frame counts this long
//   save 612 AAEAAAD/////AQAAAAAAAAAMAgAA...   the save file it started from (base64), or: save
//   none 0 screen 405 720 safe 0 0 405 720      from frame 0 the screen is the window's 30 down 0
//   300 90                       pointer 0 goes down at (300, 90) 34 move 0 310 120 35 up 0 310 120
//   50 key-down space
//   51 key-up space
//   300 check 0x8c1d44e0b2f6a913           the world hash as frame 300 begins
//   end 600 0x51a7c0e93d2b8f04 frames      frames played, the world hash after them, how it ended
//
// Frames are the run's own, 0 being its first (the numbers of --input and --screenshot); a check
// or a screen line belongs to the start of its frame, before that frame's input. Positions are
// the game screen's pixels from its bottom-left corner, written with every digit a float needs, so
// the replay feeds in the very numbers the recording saw.
class ReplayFile {
 public:
  static constexpr std::string_view kFormat = "stickfall-replay";
  static constexpr int kVersion = 1;
  // A check line every this many frames (5 s of play), so a replay that drifts says near where.
  // Not more often: in a level in full swing the hash reads some 16,000 objects and costs as much
  // as two dozen frames (bench/replay_bench.cpp).
  static constexpr uint64_t kCheckInterval = 300;

  struct Screen {
    int width = 0;
    int height = 0;
    sf::Rect safeArea;
    bool operator==(const Screen&) const = default;
  };
  enum class Kind : uint8_t { Input, Screen, Check };
  struct Entry {
    uint64_t frame = 0;
    Kind kind = Kind::Input;
    sf::InputEvent input;
    Screen screen;
    uint64_t hash = 0;
  };
  // How the recorded run ended: its --frames were played, the game or the player ended it (the
  // back gesture on the menu, the window closed), or a signal stopped it before either.
  enum class Ending : uint8_t { Frames, Quit, Interrupted };

  uint64_t seed = 1;
  uint64_t content = 0;
  Screen screen;
  double frameSeconds = 1.0 / 60.0;
  bool hasSave = false;
  std::vector<uint8_t> save;
  std::vector<Entry> entries;  // in file order: frames never go back
  uint64_t frames = 0;
  uint64_t finalHash = 0;
  Ending ending = Ending::Frames;

  // False, with error() naming the line, at the first bad line or when a line is missing.
  bool Read(std::string_view text);
  // Read() of a file's text; error() starts with the file's path.
  bool Load(const std::filesystem::path& path);
  const std::string& error() const { return _error; }

  // The whole file (the recorder writes the same lines as the run goes).
  std::string Text() const;

  // --- the lines, shared with the recorder ---
  // The header: the format line to the save line.
  std::string HeaderText() const;
  // One line each, with its newline; the length written (as snprintf).
  static int FormatInput(char* buffer, size_t size, uint64_t frame, const sf::InputEvent& event);
  static int FormatScreen(char* buffer, size_t size, uint64_t frame, const Screen& screen);
  static int FormatCheck(char* buffer, size_t size, uint64_t frame, uint64_t hash);
  static std::string EndText(uint64_t frames, uint64_t hash, Ending ending);

  static std::string_view KeyName(sf::Key key);
  static bool KeyFromName(std::string_view name, sf::Key& key);
  static std::string_view EndingName(Ending ending);
  static std::string Base64(const std::vector<uint8_t>& bytes);
  static bool FromBase64(std::string_view text, std::vector<uint8_t>& bytes);

 private:
  std::string _error;
};

}  // namespace stickfall
