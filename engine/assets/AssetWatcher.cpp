/*
 * Keeps one entry per owner and file, with the modification time last seen and the JSON the owner
 * was built from, and turns a changed time into a call of the owner's reload callback. SampleInput
 * counts frames and calls Poll, which first gathers the changed files, then parses each once and
 * hands the result to the entries naming it. The single instance is reachable through a global
 * pointer from construction to destruction.
 */
#include "engine/assets/AssetWatcher.h"

#include "engine/assets/ContentFiles.h"
#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sf {
namespace {

AssetWatcher* gCurrent = nullptr;

// A file whose time cannot be read gets the minimum time, so removing a watched file and putting
// it back each count as a change.
std::filesystem::file_time_type StampOf(const std::filesystem::path& file) {
  std::error_code error;
  const auto stamp = std::filesystem::last_write_time(file, error);
  return error ? std::filesystem::file_time_type::min() : stamp;
}

}  // namespace

AssetWatcher::AssetWatcher(Engine& engine) : _engine(engine) {
  SF_ASSERT(gCurrent == nullptr, "only one asset watcher may exist at a time");
  gCurrent = this;
  _engine.AddSystem(*this);
}

AssetWatcher::~AssetWatcher() {
  _engine.RemoveSystem(*this);
  gCurrent = nullptr;
}

AssetWatcher* AssetWatcher::Current() { return gCurrent; }

void AssetWatcher::Watch(const void* owner, const std::filesystem::path& file, Json built,
                         Reload reload) {
  for (Entry& entry : _entries) {
    if (entry.owner == owner && entry.file == file) {
      entry.stamp = StampOf(file);
      entry.content = std::move(built);
      entry.reload = std::move(reload);
      return;
    }
  }
  _entries.push_back({owner, file, StampOf(file), std::move(built), std::move(reload)});
}

void AssetWatcher::Unwatch(const void* owner) {
  std::erase_if(_entries, [owner](const Entry& entry) { return entry.owner == owner; });
}

void AssetWatcher::UnwatchEverywhere(const void* owner) {
  if (gCurrent != nullptr) gCurrent->Unwatch(owner);
}

int AssetWatcher::Poll() {
  std::vector<std::filesystem::path> changed;
  for (Entry& entry : _entries) {
    const auto stamp = StampOf(entry.file);
    if (stamp == entry.stamp) continue;
    // Stored before parsing, so a file with broken JSON is reported once and not tried again until
    // its time changes.
    entry.stamp = stamp;
    if (std::find(changed.begin(), changed.end(), entry.file) == changed.end()) {
      changed.push_back(entry.file);
    }
  }
  for (const std::filesystem::path& file : changed) {
    const std::string shown = ContentFiles::Shown(file);
    std::vector<std::string> errors;
    const std::optional<Json> json = ContentReader::ParseFile(file, shown, errors);
    // After a failed parse the entries keep their old content, so the next valid edit is compared
    // with the last version that parsed.
    if (json) {
      // A reload may load other assets, which adds entries: walk by index, on copies.
      for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].file != file) continue;
        const Reload reload = _entries[i].reload;
        const void* owner = _entries[i].owner;
        const Json before = _entries[i].content;
        ContentReader reader(shown, errors);
        reader.reloading = true;
        reload(before, *json, reader);
        // The next edit is compared with this version. The reload may have moved entries.
        for (Entry& entry : _entries) {
          if (entry.owner == owner && entry.file == file) entry.content = *json;
        }
      }
      Log::Info("Reloaded " + shown);
    }
    ContentFiles::LogErrors(errors);
  }
  return static_cast<int>(changed.size());
}

void AssetWatcher::SampleInput() {
  // With 30, calls 1 to 29 return here and the 30th polls.
  if (++_framesSincePoll < pollEveryFrames) return;
  _framesSincePoll = 0;
  Poll();
}

}  // namespace sf
