#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace sf {

// Assets by resource path ("SettingsData", "Levels/Level 3"), loaded once and cached. Each asset
// kind registers a loader; a path that its loader cannot find gives nullptr, and the caller
// decides what then happens.
//
// Load keeps an asset for the rest of the run: settings, and templates that many levels share.
// LoadForScene keeps one only while the scene that is active now stays loaded: a level's own
// template is worth nothing once its level is left, and thirty of them kept would make a phone's
// memory grow with every new level played.
class Resources {
 public:
  template <class T>
  using Loader = std::function<std::unique_ptr<T>(const std::string& path)>;

  // Loaders are process-wide: an asset kind registers once, every engine uses it.
  template <class T>
  static void RegisterLoader(Loader<T> loader) {
    LoaderOf<T>() = std::move(loader);
  }

  template <class T>
  T* Load(const std::string& path) {
    return Get<T>(path, false);
  }
  // As Load, but the asset goes when the active scene is unloaded (ReleaseSceneAssets), unless
  // Load asked for it too. The next load after that reads it again.
  template <class T>
  T* LoadForScene(const std::string& path) {
    return Get<T>(path, true);
  }
  // Lets go of the assets loaded for the scene that is being unloaded (SceneManager calls this
  // once the scene's objects are destroyed).
  void ReleaseSceneAssets() {
    std::vector<std::unique_ptr<HolderBase>> released;
    for (auto entry = _cache.begin(); entry != _cache.end();) {
      if (entry->second->forSceneOnly) {
        released.push_back(std::move(entry->second));
        entry = _cache.erase(entry);
      } else {
        ++entry;
      }
    }
    // Freed here, once the cache no longer names them: an asset going may ask it for others.
  }

  // Puts an asset made in code under a path, as if it had been loaded.
  template <class T>
  T* Store(const std::string& path, std::unique_ptr<T> asset) {
    auto holder = std::make_unique<Holder<T>>();
    T* result = asset.get();
    holder->value = std::move(asset);
    _cache[Key{std::type_index(typeid(T)), path}] = std::move(holder);
    return result;
  }

  // Drops cached assets so the next Load reads them again.
  void Clear() { _cache.clear(); }
  template <class T>
  void Forget(const std::string& path) {
    _cache.erase(Key{std::type_index(typeid(T)), path});
  }

  // The folder that resource paths are relative to: SetRoot, else $STICKFALL_ASSETS, else the
  // assets folder of the source tree this build came from.
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Root();
  // Empty when `folder` is a folder whose entries can be listed; else what is wrong with it, in
  // words that name it ("the assets folder /x does not exist"). Nothing can be played or checked
  // without one, so the front end stops at once instead of running a game with no content.
  static std::string FolderProblem(const std::filesystem::path& folder);

 private:
  using Key = std::pair<std::type_index, std::string>;
  struct HolderBase {
    virtual ~HolderBase() = default;
    bool forSceneOnly = false;  // asked for only by LoadForScene
  };
  template <class T>
  struct Holder : HolderBase {
    std::unique_ptr<T> value;
  };

  template <class T>
  T* Get(const std::string& path, bool forSceneOnly) {
    const Key key{std::type_index(typeid(T)), path};
    auto found = _cache.find(key);
    if (found != _cache.end()) {
      if (!forSceneOnly) found->second->forSceneOnly = false;
      return static_cast<Holder<T>*>(found->second.get())->value.get();
    }
    std::unique_ptr<T> loaded;
    if (LoaderOf<T>()) loaded = LoaderOf<T>()(path);
    T* result = loaded.get();
    auto holder = std::make_unique<Holder<T>>();
    holder->value = std::move(loaded);
    holder->forSceneOnly = forSceneOnly;
    _cache.emplace(key, std::move(holder));
    return result;
  }

  template <class T>
  static Loader<T>& LoaderOf() {
    static Loader<T> loader;
    return loader;
  }

  std::map<Key, std::unique_ptr<HolderBase>> _cache;
};

}  // namespace sf
