/*
 * Turns a recorded run into lines of text and back. The Format functions and EndText() each make
 * one line, and Text() strings them together after HeaderText(); Read() parses the same grammar
 * word by word into the object's public fields. A change to how a line is written therefore needs
 * the matching change in Read() or its helpers. Parsing is strict: the first line that does not
 * fit empties the object and leaves just the error text, so a caller gets a whole replay or none.
 * Load() adds the file access and puts the path before the error.
 */
#include "app/replay/ReplayFile.h"

#include <array>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/TextLine.h"

namespace stickfall {
namespace {

// Indexed by the numeric value of sf::Key, so the order must follow that enum: "none" is 0, "a" is
// 10, "f5" is 50. Replay files contain these words, so renaming one makes existing recordings that
// use it unreadable. The size comes from kKeyCount: an extra name fails to compile, while a
// forgotten one leaves an empty name at the end.
constexpr std::array<std::string_view, sf::kKeyCount> kKeyNames{
    "none", "space", "return", "escape", "backspace", "tab", "left", "right", "up", "down",
    "a",    "b",     "c",      "d",      "e",         "f",   "g",    "h",     "i",  "j",
    "k",    "l",     "m",      "n",      "o",         "p",   "q",    "r",     "s",  "t",
    "u",    "v",     "w",      "x",      "y",         "z",   "0",    "1",     "2",  "3",
    "4",    "5",     "6",      "7",      "8",         "9",   "f1",   "f2",    "f3", "f4",
    "f5",   "f6",    "f7",     "f8",     "f9",        "f10", "f11",  "f12",
};

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The length is checked first: 18 is "0x" plus the 16 digits that FormatCheck and EndText pad to,
// so a hash with digits cut off is refused instead of being read as a smaller number.
bool Hash(std::string_view word, uint64_t& value) {
  if (word.size() != 18 || !word.starts_with("0x")) return false;
  return Number(word.substr(2), value, 16);
}

// `at` is the index of the width: 1 in a header line, 2 after a frame number. The exact count, 8
// or 9 words in those cases, is tested before anything is indexed and also rejects trailing words.
// `screen` may be partly filled when this returns false; both uses in Read() then refuse the whole
// file.
bool ScreenWords(const std::vector<std::string_view>& words, size_t at,
                 ReplayFile::Screen& screen) {
  if (words.size() != at + 7 || words[at + 2] != "safe") return false;
  return Number(words[at], screen.width) && Number(words[at + 1], screen.height) &&
         screen.width > 0 && screen.height > 0 && Number(words[at + 3], screen.safeArea.x) &&
         Number(words[at + 4], screen.safeArea.y) && Number(words[at + 5], screen.safeArea.width) &&
         Number(words[at + 6], screen.safeArea.height);
}

}  // namespace

// A value outside the table becomes "none" rather than reading past the array, and KeyFromName
// accepts "none", so such an event still makes a readable line.
std::string_view ReplayFile::KeyName(sf::Key key) {
  const auto index = static_cast<size_t>(key);
  return index < kKeyNames.size() ? kKeyNames[index] : std::string_view("none");
}

// `key` is left untouched when no name matches. The match is exact: "Space" is not "space".
bool ReplayFile::KeyFromName(std::string_view name, sf::Key& key) {
  for (size_t i = 0; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] != name) continue;
    key = static_cast<sf::Key>(i);
    return true;
  }
  return false;
}

std::string_view ReplayFile::EndingName(Ending ending) {
  switch (ending) {
    case Ending::Frames:
      return "frames";
    case Ending::Quit:
      return "quit";
    case Ending::Interrupted:
      return "interrupted";
  }
  return "frames";
}

// Packs three bytes into a 24-bit group and emits it as four 6-bit digits, highest first. A group
// of `count` bytes fills count + 1 digits and "=" fills the rest: the single byte 0x4D gives the
// group 0x4D0000, digits 19 and 16, hence "TQ==".
std::string ReplayFile::Base64(const std::vector<uint8_t>& bytes) {
  std::string text;
  // Rounds up to whole groups: 612 bytes need 204 groups, so 816 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t count = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = uint32_t(bytes[i]) << 16u;
    if (count > 1) group |= uint32_t(bytes[i + 1]) << 8u;
    if (count > 2) group |= uint32_t(bytes[i + 2]);
    for (size_t j = 0; j < 4; ++j) {
      text += j <= count ? kBase64[(group >> (18 - 6 * j)) & 63u] : '=';
    }
  }
  return text;
}

// `bytes` is cleared first and holds the groups decoded so far when a later one is refused. Spaces
// and line breaks are not in the alphabet, so the text has to be one unbroken word.
bool ReplayFile::FromBase64(std::string_view text, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (text.size() % 4 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t group = 0;
    int padding = 0;
    for (size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      const bool last = i + 4 == text.size();
      // Padding counts just in the last two places of the last group; anywhere else "=" goes on to
      // the alphabet lookup, which does not hold it, and is refused. The shift keeps the real
      // digits in their places.
      if (c == '=' && last && j >= 2) {
        ++padding;
        group <<= 6u;
        continue;
      }
      const size_t value = kBase64.find(c);
      // A digit after padding is refused too, as in "TQ=A".
      if (value == std::string_view::npos || padding > 0) return false;
      group = (group << 6u) | static_cast<uint32_t>(value);
    }
    // Each "=" means one byte fewer: "TQ==" builds 0x4D0000 with padding 2 and yields 0x4D alone.
    bytes.push_back(static_cast<uint8_t>(group >> 16u));
    if (padding < 2) bytes.push_back(static_cast<uint8_t>(group >> 8u));
    if (padding < 1) bytes.push_back(static_cast<uint8_t>(group));
  }
  return true;
}

std::string ReplayFile::HeaderText() const {
  char line[160];
  std::string text = std::string(kFormat) + " " + std::to_string(kVersion) + "\n";
  text += "# play it again with: stickfall --replay FILE (add --headless for no window)\n";
  text += "seed " + std::to_string(seed) + "\n";
  // Sixteen padded digits without "0x", unlike the world hashes; Read() insists on exactly this
  // width.
  std::snprintf(line, sizeof line, "content %016" PRIx64 "\n", content);
  text += line;
  std::snprintf(line, sizeof line, "screen %d %d safe %.9g %.9g %.9g %.9g\n", screen.width,
                screen.height, double(screen.safeArea.x), double(screen.safeArea.y),
                double(screen.safeArea.width), double(screen.safeArea.height));
  text += line;
  // Seventeen significant digits bring a double back exactly, as nine do for the floats above.
  std::snprintf(line, sizeof line, "frame-seconds %.17g\n", frameSeconds);
  text += line;
  // Built as a std::string because the base64 can be far longer than `line`. The byte count in
  // front lets Read() notice a shortened save.
  text += hasSave ? "save " + std::to_string(save.size()) + " " + Base64(save) + "\n"
                  : std::string("save none\n");
  text +=
      "# FRAME down|move|up POINTER X Y, FRAME key-down|key-up KEY, FRAME screen ..., "
      "FRAME check WORLD-HASH\n";
  return text;
}

int ReplayFile::FormatInput(char* buffer, size_t size, uint64_t frame,
                            const sf::InputEvent& event) {
  using K = sf::InputEvent::Kind;
  const char* verb = "down";
  switch (event.kind) {
    case K::PointerDown:
      verb = "down";
      break;
    case K::PointerMove:
      verb = "move";
      break;
    case K::PointerUp:
      verb = "up";
      break;
    case K::KeyDown:
    case K::KeyUp: {
      // A string_view promises no terminator, so its length goes along for "%.*s".
      const std::string_view name = KeyName(event.key);
      return std::snprintf(buffer, size, "%" PRIu64 " %s %.*s\n", frame,
                           event.kind == K::KeyDown ? "key-down" : "key-up", int(name.size()),
                           name.data());
    }
  }
  return std::snprintf(buffer, size, "%" PRIu64 " %s %d %.9g %.9g\n", frame, verb, event.pointer,
                       double(event.position.x), double(event.position.y));
}

int ReplayFile::FormatScreen(char* buffer, size_t size, uint64_t frame, const Screen& screen) {
  return std::snprintf(buffer, size, "%" PRIu64 " screen %d %d safe %.9g %.9g %.9g %.9g\n", frame,
                       screen.width, screen.height, double(screen.safeArea.x),
                       double(screen.safeArea.y), double(screen.safeArea.width),
                       double(screen.safeArea.height));
}

int ReplayFile::FormatCheck(char* buffer, size_t size, uint64_t frame, uint64_t hash) {
  return std::snprintf(buffer, size, "%" PRIu64 " check 0x%016" PRIx64 "\n", frame, hash);
}

std::string ReplayFile::EndText(uint64_t frames, uint64_t hash, Ending ending) {
  char line[96];
  // The temporary string gives "%s" its terminator and lives until the call returns.
  std::snprintf(line, sizeof line, "end %" PRIu64 " 0x%016" PRIx64 " %s\n", frames, hash,
                std::string(EndingName(ending)).c_str());
  return line;
}

// Entries go out in vector order. Read() refuses frames that go back, so code that fills `entries`
// itself must keep them sorted by frame.
std::string ReplayFile::Text() const {
  std::string text = HeaderText();
  // Has to hold the longest line, because the returned lengths are used directly as the number of
  // characters to append. That is a screen line: a 20-digit frame, two ints of 11 characters and
  // four floats of 15 make 121 with the words, spaces and newline.
  char line[160];
  for (const Entry& entry : entries) {
    switch (entry.kind) {
      case Kind::Input:
        text.append(line, size_t(FormatInput(line, sizeof line, entry.frame, entry.input)));
        break;
      case Kind::Screen:
        text.append(line, size_t(FormatScreen(line, sizeof line, entry.frame, entry.screen)));
        break;
      case Kind::Check:
        text.append(line, size_t(FormatCheck(line, sizeof line, entry.frame, entry.hash)));
        break;
    }
  }
  return text + EndText(frames, finalHash, ending);
}

// Makes one pass with `formatSeen`, `seen` and `ended` as its state: the format line, the header
// lines in any order, the entries, then a single end line. The first word is tried as a header
// name, then as "end", then as a frame number.
bool ReplayFile::Read(std::string_view text) {
  *this = ReplayFile{};
  // Resetting the object also clears _error, so the message is stored after the reset. Returning
  // false lets each check finish with `return refuse(...)`.
  const auto refuse = [this](int line, const std::string& message) {
    const std::string error = "line " + std::to_string(line) + ": " + message;
    *this = ReplayFile{};
    _error = error;
    return false;
  };
  // These values index kHeaderNames, `seen` and kExpected, so a new header line needs an entry at
  // the same place in each list, and a case in the switch below, without which `good` stays false
  // and the line is refused.
  enum Header { kSeed, kContent, kScreen, kFrameSeconds, kSave, kHeaderCount };
  constexpr std::array<const char*, kHeaderCount> kHeaderNames{"seed", "content", "screen",
                                                               "frame-seconds", "save"};
  std::array<bool, kHeaderCount> seen{};
  bool formatSeen = false;
  bool ended = false;
  uint64_t lastFrame = 0;
  WordLines lines(text);
  std::vector<std::string_view> words;
  while (lines.Next(words)) {
    const int number = lines.number();

    if (!formatSeen) {
      if (words[0] != kFormat) {
        return refuse(number, "not a replay file: expected \"" + std::string(kFormat) + " " +
                                  std::to_string(kVersion) + "\" first");
      }
      int version = 0;
      if (words.size() != 2 || !Number(words[1], version)) {
        return refuse(number, "expected \"" + std::string(kFormat) + " VERSION\"");
      }
      // Tested before any other line is parsed, so a file of another version is reported as that
      // and not as a bad line somewhere further down.
      if (version != kVersion) {
        return refuse(number, "a replay of version " + std::string(words[1]) +
                                  ", which this build cannot play (it plays version " +
                                  std::to_string(kVersion) + ")");
      }
      formatSeen = true;
      continue;
    }
    if (ended) return refuse(number, "nothing may follow the end line");

    // Header lines: each once, all before the first frame.
    int h = 0;
    while (h < kHeaderCount && words[0] != kHeaderNames[size_t(h)]) ++h;
    // `h` equal to kHeaderCount means that no header name matched.
    if (h < kHeaderCount) {
      if (seen[size_t(h)]) return refuse(number, "a second " + std::string(words[0]) + " line");
      if (!entries.empty()) {
        return refuse(number, "the " + std::string(words[0]) + " line comes after the first frame");
      }
      bool good = false;
      switch (h) {
        case kSeed:
          good = words.size() == 2 && Number(words[1], seed);
          break;
        case kContent:
          good = words.size() == 2 && words[1].size() == 16 && Number(words[1], content, 16);
          break;
        case kScreen:
          good = ScreenWords(words, 1, screen);
          break;
        case kFrameSeconds:
          // Both comparisons are false for a NaN, so it is refused along with zero and negative
          // steps.
          good = words.size() == 2 && Number(words[1], frameSeconds) && frameSeconds > 0 &&
                 frameSeconds <= 1;
          break;
        case kSave: {
          if (words.size() == 2 && words[1] == "none") {
            good = true;
            break;
          }
          size_t size = 0;
          // Decodes straight into the member; if the text or its size is wrong, refuse() empties
          // it again.
          good = words.size() == 3 && Number(words[1], size) && FromBase64(words[2], save) &&
                 save.size() == size;
          hasSave = good;
          break;
        }
        default:
          break;
      }
      if (!good) {
        static constexpr std::array<const char*, kHeaderCount> kExpected{
            "seed N", "content HASH (16 hexadecimal digits)",
            "screen WIDTH HEIGHT safe X Y WIDTH HEIGHT", "frame-seconds S (above 0, at most 1)",
            "save BYTES BASE64 or save none"};
        return refuse(number, std::string("expected ") + kExpected[size_t(h)]);
      }
      seen[size_t(h)] = true;
      continue;
    }

    if (words[0] == "end") {
      // The same test guards the entries below, but a run without any input or check reaches its
      // end line without passing there.
      for (int missing = 0; missing < kHeaderCount; ++missing) {
        if (!seen[size_t(missing)]) {
          return refuse(
              number, std::string("no ") + kHeaderNames[size_t(missing)] + " line before the end");
        }
      }
      if (words.size() != 4 || !Number(words[1], frames) || !Hash(words[2], finalHash)) {
        return refuse(number, "expected end FRAMES WORLD-HASH frames|quit|interrupted");
      }
      if (words[3] == "frames") {
        ending = Ending::Frames;
      } else if (words[3] == "quit") {
        ending = Ending::Quit;
      } else if (words[3] == "interrupted") {
        ending = Ending::Interrupted;
      } else {
        return refuse(number, "expected frames, quit or interrupted after the world hash, not \"" +
                                  std::string(words[3]) + "\"");
      }
      // Frames count from 0, so "end 600" covers frames 0 to 599 and an entry for 600 would belong
      // to a frame that was not played. Without entries the test is skipped; lastFrame is then
      // still 0 and would refuse "end 0".
      if (!entries.empty() && lastFrame >= frames) {
        return refuse(number, "the run ends after " + std::to_string(frames) +
                                  " frames, yet a line before it is for frame " +
                                  std::to_string(lastFrame));
      }
      ended = true;
      continue;
    }

    // A new Entry is of Kind::Input, so the pointer and key branches set just the event.
    Entry entry;
    if (!Number(words[0], entry.frame)) {
      return refuse(number, "expected a header line or a frame number first, not \"" +
                                std::string(words[0]) + "\"");
    }
    for (int missing = 0; missing < kHeaderCount; ++missing) {
      if (!seen[size_t(missing)]) {
        return refuse(number, std::string("frames begin before the ") +
                                  kHeaderNames[size_t(missing)] + " line");
      }
    }
    // Equal frames pass, since several events can share one. ReplayPlayer::Emit relies on this
    // order: it stops at the first entry of a later frame and would hold back an earlier one
    // placed behind it.
    if (entry.frame < lastFrame) {
      return refuse(number, "frame " + std::to_string(entry.frame) + " comes after frame " +
                                std::to_string(lastFrame) + "; frames never go back");
    }
    // A line with just a frame number gets an empty verb and is refused by the last branch,
    // without indexing past the words.
    const std::string_view verb = words.size() > 1 ? words[1] : std::string_view();
    using K = sf::InputEvent::Kind;
    if (verb == "down" || verb == "move" || verb == "up") {
      entry.input.kind = verb == "down"   ? K::PointerDown
                         : verb == "move" ? K::PointerMove
                                          : K::PointerUp;
      if (words.size() != 5 || !Number(words[2], entry.input.pointer) ||
          !Number(words[3], entry.input.position.x) || !Number(words[4], entry.input.position.y)) {
        return refuse(number, "expected FRAME " + std::string(verb) + " POINTER X Y");
      }
    } else if (verb == "key-down" || verb == "key-up") {
      entry.input.kind = verb == "key-down" ? K::KeyDown : K::KeyUp;
      if (words.size() != 3 || !KeyFromName(words[2], entry.input.key)) {
        return refuse(number, "expected FRAME " + std::string(verb) +
                                  " KEY, with a key name such as space, a, 1 or f5");
      }
    } else if (verb == "screen") {
      entry.kind = Kind::Screen;
      if (!ScreenWords(words, 2, entry.screen)) {
        return refuse(number, "expected FRAME screen WIDTH HEIGHT safe X Y WIDTH HEIGHT");
      }
    } else if (verb == "check") {
      entry.kind = Kind::Check;
      if (words.size() != 3 || !Hash(words[2], entry.hash)) {
        return refuse(number, "expected FRAME check 0x and 16 hexadecimal digits");
      }
    } else {
      return refuse(
          number,
          "expected down, move, up, key-down, key-up, screen or check after the frame, not \"" +
              std::string(verb) + "\"");
    }
    lastFrame = entry.frame;
    entries.push_back(entry);
  }
  if (!formatSeen) return refuse(lines.number(), "an empty file, not a replay");
  // Without the end line there is no frame count and no final hash to hold a playback against.
  if (!ended) {
    return refuse(lines.number(),
                  "the file stops before its end line: the recording was cut off (the "
                  "recording run crashed or was killed)");
  }
  return true;
}

bool ReplayFile::Load(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) {
    *this = ReplayFile{};
    _error = path.string() + ": cannot be read";
    return false;
  }
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) {
    *this = ReplayFile{};
    _error = path.string() + ": cannot be read";
    return false;
  }
  if (Read(text)) return true;
  _error = path.string() + ": " + _error;
  return false;
}

}  // namespace stickfall
