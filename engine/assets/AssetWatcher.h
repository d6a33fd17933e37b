#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/ContentReader.h"
#include "engine/core/EngineSystem.h"

namespace sf {

class Engine;

// Development mode's reload on edit. While a watcher exists, loaders register the files they
// read, with the content they built from; every `pollEveryFrames` frames (or on Poll) a file whose
// modification time changed is parsed again and each asset made from it gets the content before
// and after the edit, so it can take only what the edit changed (LiveEdits). Polling keeps the
// engine free of platform file-notification APIs; the cost is a few stat calls per poll.
class AssetWatcher : public EngineSystem {
 public:
  explicit AssetWatcher(Engine& engine);
  ~AssetWatcher() override;
  AssetWatcher(const AssetWatcher&) = delete;
  AssetWatcher& operator=(const AssetWatcher&) = delete;

  // The watcher of the running engine, or nullptr outside development mode.
  static AssetWatcher* Current();

  // `before` is what the owner was last built or reloaded from, `edited` the file now.
  using Reload = std::function<void(const Json& before, const Json& edited, ContentReader& reader)>;
  // `owner` identifies the asset and `built` is the content it was made from; watching the same
  // owner and file again (a scene built anew) replaces the entry.
  void Watch(const void* owner, const std::filesystem::path& file, Json built, Reload reload);
  void Unwatch(const void* owner);
  // Unwatch on the current watcher, if any (assets call this when they are freed).
  static void UnwatchEverywhere(const void* owner);

  // Reloads every changed file now; returns how many files changed.
  int Poll();
  size_t watchedCount() const { return _entries.size(); }

  int pollEveryFrames = 30;
  void SampleInput() override;

 private:
  struct Entry {
    const void* owner;
    std::filesystem::path file;
    std::filesystem::file_time_type stamp;
    Json content;  // the version the owner holds now
    Reload reload;
  };

  Engine& _engine;
  std::vector<Entry> _entries;
  int _framesSincePoll = 0;
};

}  // namespace sf
