#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace sf {

// Assets by resource path ("SettingsData", "Levels/Level 3"), loaded once and cached. Each asset
// kind registers a loader; a path that its loader cannot find gives nullptr, and the caller
// decides what then happens.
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
    const Key key{std::type_index(typeid(T)), path};
    auto found = _cache.find(key);
    if (found != _cache.end()) return static_cast<Holder<T>*>(found->second.get())->value.get();
    std::unique_ptr<T> loaded;
    if (LoaderOf<T>()) loaded = LoaderOf<T>()(path);
    T* result = loaded.get();
    auto holder = std::make_unique<Holder<T>>();
    holder->value = std::move(loaded);
    _cache.emplace(key, std::move(holder));
    return result;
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
  };
  template <class T>
  struct Holder : HolderBase {
    std::unique_ptr<T> value;
  };

  template <class T>
  static Loader<T>& LoaderOf() {
    static Loader<T> loader;
    return loader;
  }

  std::map<Key, std::unique_ptr<HolderBase>> _cache;
};

}  // namespace sf
