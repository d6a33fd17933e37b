/*
 * Feeds a loaded recording into a running engine and judges whether the world came out the same.
 * Attach() ties the recording's frame 0 to the engine's current frame; from then on Emit() moves
 * the cursor `_next` forward through the file's entries, applying input and screen changes and
 * comparing hashes at checks. A mismatch is kept in the `_diverged` fields and asks the engine to
 * quit, and Finish() reports it or else compares the final hash. Tracing runs alongside and does
 * not influence the verdict.
 */
#include "app/replay/ReplayPlayer.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "app/ContentHash.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldHash.h"
#include "engine/input/Input.h"
#include "engine/services/Screen.h"
#include "game/framework/SaveFile.h"

namespace stickfall {

// Also cleans up after a PrepareDataFolder() that failed halfway. The error_code overload reports
// failure without throwing, which a destructor must not do.
ReplayPlayer::~ReplayPlayer() {
  if (_trace != nullptr) std::fclose(_trace);
  if (_scratch.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(_scratch, ignored);
}

bool ReplayPlayer::Load(const std::filesystem::path& path) {
  if (!_file.Load(path)) {
    _error = _file.error();
    return false;
  }
  // The window shows the screen the run played on from its first frame.
  ReplayFile::Screen first = _file.screen;
  // Entries are sorted by frame, so the loop can stop at the first one past 0. The last screen
  // line of frame 0 wins: booted on 1080 x 1920 with "0 screen 405 720 ...", the profile is 405 x
  // 720.
  for (const ReplayFile::Entry& entry : _file.entries) {
    if (entry.frame > 0) break;
    if (entry.kind == ReplayFile::Kind::Screen) first = entry.screen;
  }
  _windowProfile =
      sf::DeviceProfile{"replay", first.width, first.height, first.safeArea, "the recorded screen"};
  return true;
}

bool ReplayPlayer::SameContent(std::string& message) const {
  const ContentHash content = ContentHash::Of(sf::Resources::Root());
  if (content.ok && content.value == _file.content) return true;
  // Wraps the recorded number just so that both hashes are printed by the same Text().
  ContentHash recorded;
  recorded.value = _file.content;
  message = "replay: recorded against other content: the recording's content is " +
            recorded.Text() + ", this game's is " +
            (content.ok ? content.Text() : std::string("unreadable")) + " (" +
            sf::Resources::Root().string() +
            "); played here it would not play the same, so it is not played";
  return false;
}

bool ReplayPlayer::PrepareDataFolder() {
  // mkdtemp writes the real name over the XXXXXX, so this must be a modifiable string.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "stickfall-replay-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    _error =
        "cannot make a scratch data folder in " + std::filesystem::temp_directory_path().string();
    return false;
  }
  // Set before the save is written, so that the destructor removes the folder even if the writing
  // fails.
  _scratch = pattern;
  if (_file.hasSave) {
    const std::filesystem::path save = _scratch / SaveFile::fileName;
    std::ofstream out(save, std::ios::binary);
    out.write(reinterpret_cast<const char*>(_file.save.data()),
              static_cast<std::streamsize>(_file.save.size()));
    // Closing flushes the buffered bytes and can itself fail, as on a full disk, so the stream is
    // tested after it.
    out.close();
    if (!out) {
      _error = "cannot write the recorded save record to " + save.string();
      return false;
    }
  }
  // Comes last: after a failure above, the data folder is not redirected to an incomplete copy.
  sf::DataFolder::SetOverride(_scratch);
  return true;
}

bool ReplayPlayer::Trace(const std::filesystem::path& path, std::optional<uint64_t> objectsAt) {
  _trace = std::fopen(path.c_str(), "w");
  if (_trace == nullptr) {
    _error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  _traceObjectsAt = objectsAt;
  return true;
}

// Needs an open `_trace`, and an attached engine for the object lines; Emit() and Finish() check
// both before calling.
void ReplayPlayer::WriteTrace(uint64_t run, uint64_t hash) const {
  std::fprintf(_trace, "%" PRIu64 " %s\n", run, sf::WorldHash::Text(hash).c_str());
  // An empty optional differs from any number, so without a chosen frame this returns here each
  // time.
  if (_traceObjectsAt != run) return;
  // The hash's own inputs, floats in hexadecimal so that the least difference shows.
  for (const auto& object : _engine->objects()) {
    if (!object->scene().simulated()) continue;
    const glm::vec3 p = object->transform().position();
    const glm::quat q = object->transform().rotation();
    std::fprintf(_trace, "  %d %a %a %a %a %a %a %a %s\n", object->activeSelf() ? 1 : 0, p.x, p.y,
                 p.z, q.w, q.x, q.y, q.z, object->name.c_str());
  }
}

// Keeps plain pointers, so engine and screen must outlive the later Emit() and Finish() calls. If
// the engine's frame count is 3 here, Emit(3) plays the recording's frame 0.
void ReplayPlayer::Attach(sf::Engine& engine, sf::Screen& screen) {
  _engine = &engine;
  _screen = &screen;
  _firstFrame = engine.time.frameCount();
  _next = 0;
}

void ReplayPlayer::Emit(uint64_t frame, sf::Input& input) {
  if (_engine == nullptr || _diverged || frame < _firstFrame) return;
  const uint64_t run = frame - _firstFrame;
  // Hashed before this frame's entries are applied, which matches the moment the recorded checks
  // describe.
  if (_trace != nullptr) WriteTrace(run, sf::WorldHash::Of(*_engine));
  using K = sf::InputEvent::Kind;
  // With entries at 30 and 34, run 31 leaves the cursor on the second. `<=` rather than `==` keeps
  // an entry whose frame was passed over from blocking all those behind it.
  while (_next < _file.entries.size() && _file.entries[_next].frame <= run) {
    const ReplayFile::Entry& entry = _file.entries[_next++];
    switch (entry.kind) {
      case ReplayFile::Kind::Check: {
        const uint64_t hash = sf::WorldHash::Of(*_engine);
        // Leaves the switch, not the loop: further entries of this frame still follow.
        if (hash == entry.hash) break;
        _diverged = true;
        _divergedFrame = entry.frame;
        _divergedHash = hash;
        _expectedHash = entry.hash;
        _engine->quitRequested = true;  // nothing after this can match any more
        return;
      }
      case ReplayFile::Kind::Screen:
        _screen->SetSize(entry.screen.width, entry.screen.height, entry.screen.safeArea);
        break;
      case ReplayFile::Kind::Input:
        switch (entry.input.kind) {
          case K::PointerDown:
            input.PointerDown(entry.input.pointer, entry.input.position);
            break;
          case K::PointerMove:
            input.PointerMove(entry.input.pointer, entry.input.position);
            break;
          case K::PointerUp:
            input.PointerUp(entry.input.pointer, entry.input.position);
            break;
          case K::KeyDown:
            input.KeyDown(entry.input.key);
            break;
          case K::KeyUp:
            input.KeyUp(entry.input.key);
            break;
        }
        break;
    }
  }
}

int ReplayPlayer::Finish(std::string& line) const {
  // Goes first because a divergence also ends the run early, which would otherwise be reported as
  // a mere stop.
  if (_diverged) {
    line = "replay: world hash " + sf::WorldHash::Text(_divergedHash) +
           " differs from the recording " + sf::WorldHash::Text(_expectedHash) + " at frame " +
           std::to_string(_divergedFrame);
    return 1;
  }
  const uint64_t played = _engine != nullptr ? _engine->time.frameCount() - _firstFrame : 0;
  const uint64_t hash = _engine != nullptr ? sf::WorldHash::Of(*_engine) : 0;
  if (_trace != nullptr && _engine != nullptr) WriteTrace(played, hash);
  // After 450 of 600 frames the final hash describes a different moment, so comparing it would say
  // nothing.
  if (played < _file.frames) {
    line = "replay: stopped after " + std::to_string(played) + " of the recording's " +
           std::to_string(_file.frames) + " frames; world hash " + sf::WorldHash::Text(hash) +
           " not compared";
    return 1;
  }
  if (hash != _file.finalHash) {
    line = "replay: world hash " + sf::WorldHash::Text(hash) + " differs from the recording " +
           sf::WorldHash::Text(_file.finalHash) + " at frame " + std::to_string(played);
    return 1;
  }
  line = "replay: world hash " + sf::WorldHash::Text(hash) + " matches the recording (" +
         std::to_string(played) + " frames)";
  return 0;
}

}  // namespace stickfall
