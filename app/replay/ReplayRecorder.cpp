/*
 * Turns the callbacks of a running game into the lines of a replay file. Begin writes the header
 * and installs the signal handlers, Attach hooks the recorder into the input, and from then on
 * OnFrame and OnEvent append lines through Write, numbered from the run's first frame. Finish
 * undoes the hooks, appends the end and renames the temporary. The callbacks return nothing, so a
 * failed write stays in _writeFailed until Finish reports it. The signal handler reaches the
 * recorder only through gStopRequested, which OnFrame polls.
 */
#include "app/replay/ReplayRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>

#include "app/ContentHash.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/WorldHash.h"
#include "engine/input/Input.h"
#include "engine/services/Screen.h"
#include "game/framework/SaveFile.h"

namespace stickfall {
namespace {

// A handler may portably write this type, so it sets just the flag and leaves the engine and the
// file to OnFrame.
volatile std::sig_atomic_t gStopRequested = 0;
// File-wide, so only one recorder at a time may have its handlers installed.
struct sigaction gPreviousInt;
struct sigaction gPreviousTerm;

void OnStopSignal(int signal) {
  if (gStopRequested != 0) {
    // The second one: the run did not stop at the end of its frame, so stop it the usual way.
    std::signal(signal, SIG_DFL);
    // The signal is blocked while its own handler runs, so this one stays pending and takes the
    // default action once the handler returns.
    std::raise(signal);
    return;
  }
  gStopRequested = 1;
}

ReplayFile::Screen ScreenOf(const sf::Screen& screen) {
  return {screen.width(), screen.height(), screen.safeArea()};
}

}  // namespace

// After Finish nothing is left to undo here; these steps matter when a run ends without it.
ReplayRecorder::~ReplayRecorder() {
  if (_input != nullptr) _input->SetRecorder(nullptr);
  RestoreSignalHandlers();
  if (_file != nullptr) {
    // Never finished (the run failed to start): nothing worth keeping.
    Close();
    std::error_code ignored;
    std::filesystem::remove(_temporary, ignored);
  }
}

bool ReplayRecorder::Begin(const std::filesystem::path& path, uint64_t seed, double frameSeconds,
                           const sf::Screen& bootScreen) {
  _path = path;
  ReplayFile start;
  start.seed = seed;
  start.frameSeconds = frameSeconds;
  start.screen = ScreenOf(bootScreen);
  const ContentHash content = ContentHash::Of(sf::Resources::Root());
  start.content = content.value;

  std::string saveNote;
  const std::filesystem::path savePath = sf::DataFolder::Locate() / SaveFile::fileName;
  std::error_code error;
  if (std::filesystem::exists(savePath, error)) {
    std::string problem;
    start.hasSave = SaveFile::ReadBytes(savePath, start.save, problem);
    // The game cannot read it either, and starts on a new record: so does the replay.
    if (!start.hasSave)
      saveNote = "# " + savePath.string() + " could not be read (" + problem + ")\n";
  }

  _temporary = path;
  _temporary += "." + std::to_string(::getpid()) + ".tmp";
  // O_EXCL refuses a temporary that already exists instead of emptying it. For "run.txt" and
  // process 4242 the name is "run.txt.4242.tmp", in the same folder as the target, so the later
  // rename stays on one file system.
  const int descriptor = ::open(_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    _error = "cannot write " + _temporary.string() + ": " + std::strerror(errno);
    return false;
  }
  _file = ::fdopen(descriptor, "w");
  if (_file == nullptr) {
    ::close(descriptor);
    _error = "cannot write " + _temporary.string() + ": " + std::strerror(errno);
    return false;
  }
  const std::string header = start.HeaderText() + saveNote;
  Write(header.data(), static_cast<int>(header.size()));
  std::fflush(_file);
  _lastScreen = start.screen;
  InstallSignalHandlers();
  return !_writeFailed;
}

// Keeps plain pointers: all three objects must live until Finish, or until the destructor if
// Finish is never called.
void ReplayRecorder::Attach(sf::Engine& engine, sf::Input& input, const sf::Screen& screen) {
  _engine = &engine;
  _input = &input;
  _screen = &screen;
  _firstFrame = engine.time.frameCount();
  input.SetRecorder(this);
}

void ReplayRecorder::Write(const char* line, int length) {
  if (_file == nullptr || length <= 0) return;
  if (std::fwrite(line, 1, static_cast<size_t>(length), _file) != static_cast<size_t>(length)) {
    if (!_writeFailed) _error = "cannot write " + _temporary.string() + ": " + std::strerror(errno);
    _writeFailed = true;
  }
}

void ReplayRecorder::OnFrame(uint64_t frame) {
  // Checked before the subtraction, which is unsigned: an earlier frame would wrap round to a huge
  // number.
  if (_engine == nullptr || frame < _firstFrame) return;
  const uint64_t run = frame - _firstFrame;
  char line[160];
  const ReplayFile::Screen screen = ScreenOf(*_screen);
  if (!(screen == _lastScreen)) {
    _lastScreen = screen;
    Write(line, ReplayFile::FormatScreen(line, sizeof line, run, screen));
  }
  if (run > 0 && run % ReplayFile::kCheckInterval == 0) {
    Write(line, ReplayFile::FormatCheck(line, sizeof line, run, sf::WorldHash::Of(*_engine)));
    // A crash loses at most the last interval: the temporary holds everything before it.
    if (_file != nullptr) std::fflush(_file);
  }
  if (gStopRequested != 0 && !_interrupted) {
    _interrupted = true;
    _engine->quitRequested = true;  // this frame is played to its end, then the run stops
  }
}

void ReplayRecorder::OnEvent(uint64_t frame, const sf::InputEvent& event) {
  if (_engine == nullptr || frame < _firstFrame) return;
  char line[160];
  Write(line, ReplayFile::FormatInput(line, sizeof line, frame - _firstFrame, event));
}

bool ReplayRecorder::Finish(uint64_t framesAsked) {
  if (_input != nullptr) _input->SetRecorder(nullptr);
  _input = nullptr;
  RestoreSignalHandlers();
  if (_file == nullptr) return false;
  const uint64_t played = _engine != nullptr ? _engine->time.frameCount() - _firstFrame : 0;
  const uint64_t hash = _engine != nullptr ? sf::WorldHash::Of(*_engine) : 0;
  // An interruption wins over the frame count. With 600 frames asked, 600 played gives Frames and
  // 412 gives Quit; with 0 asked it is Quit however many were played.
  const ReplayFile::Ending ending = _interrupted ? ReplayFile::Ending::Interrupted
                                    : framesAsked > 0 && played >= framesAsked
                                        ? ReplayFile::Ending::Frames
                                        : ReplayFile::Ending::Quit;
  const std::string end = ReplayFile::EndText(played, hash, ending);
  Write(end.data(), static_cast<int>(end.size()));
  // The order matters: fflush hands the buffered text to the system, fsync then puts it on disk,
  // and only after both may the rename show it under the final name.
  bool written = !_writeFailed && std::fflush(_file) == 0 && ::fsync(::fileno(_file)) == 0;
  if (!written && _error.empty())
    _error = "cannot write " + _temporary.string() + ": " + std::strerror(errno);
  Close();
  std::error_code error;
  if (written) {
    std::filesystem::rename(_temporary, _path, error);
    if (error) {
      _error =
          "cannot move " + _temporary.string() + " to " + _path.string() + ": " + error.message();
      written = false;
    }
  }
  if (!written) {
    std::error_code ignored;
    std::filesystem::remove(_temporary, ignored);
    return false;
  }
  sf::Log::Info("Replay recorded: " + _path.string() + " (" + std::to_string(played) + " frames" +
                (_interrupted ? ", interrupted" : "") + ", world hash " +
                sf::WorldHash::Text(hash) + ")");
  return true;
}

void ReplayRecorder::Close() {
  if (_file != nullptr) std::fclose(_file);
  _file = nullptr;
}

void ReplayRecorder::InstallSignalHandlers() {
  // Cleared before the handlers go in: a request left from an earlier recording would make the
  // first signal count as the second.
  gStopRequested = 0;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &gPreviousInt);
  sigaction(SIGTERM, &action, &gPreviousTerm);
  _handlersInstalled = true;
}

// Finish and the destructor both call this. The flag makes the second call harmless, and keeps a
// Begin that failed early from installing handlers that were never saved.
void ReplayRecorder::RestoreSignalHandlers() {
  if (!_handlersInstalled) return;
  sigaction(SIGINT, &gPreviousInt, nullptr);
  sigaction(SIGTERM, &gPreviousTerm, nullptr);
  _handlersInstalled = false;
}

}  // namespace stickfall
