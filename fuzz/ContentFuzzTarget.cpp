// Fuzz entry point for the content reader: every kind of content file the game reads (settings
// assets, material and animator records, object templates, scenes, the scene list, Layers.json),
// each loaded the way the game loads it and then checked as `stickfall assets check` does.
//
// An input is one content file, or several joined by NUL bytes (no JSON text holds one): they
// become Fuzz/0.json, Fuzz/1.json, ... in a copy of the shipped content, so they can instance
// each other and every shipped template. The first file is the one loaded. How it is loaded
// follows its "kind" (a settings file by its "type"), or a first line naming the loader:
//   #template  #scene  #scenes  #layers  #check  #format  or an asset kind: #SettingsData, #material
// so a file whose kind the fuzzer has mangled still reaches the reader it was written for.
//
// What must hold for every input, else the target aborts and the fuzzer keeps the input:
//   - the loader returns, within the fuzzer's time and memory limits;
//   - an asset that does not load says why: a warning or an error line;
//   - errors say where: one line at least, and every line about a limit, names the file and the
//     JSON path ("assets/Fuzz/0.json: /root/name: ...");
//   - when the game's loader logs an error, the checker reports a problem too;
//   - what a load built is gone once the asset is let go (no object is left in the template store);
//   - the formatter, run on every input's first file, refuses it with a message naming the JSON
//     path or gives text that reads back as the same JSON and formats to itself again.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetChecker.h"
#include "engine/assets/ContentFiles.h"
#include "engine/assets/ContentLayout.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/SceneList.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/services/SoundBank.h"
#include "engine/ui/Font.h"
#include "game/framework/GameContent.h"
#include "game/framework/SettingsData.h"
#include "game/ui/FontSettings.h"
#include "game/ui/Palette.h"
#include "game/ui/TextSettingsData.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxFiles = 24;  // enough for a chain of templates past the instancing limit

// On stdout: long runs close stderr (-close_fd_mask=2), where the engine's log goes.
[[noreturn]] void Fault(const std::string& what, const std::vector<std::string>& lines = {}) {
  std::printf("content fuzz: %s\n", what.c_str());
  for (const std::string& line : lines) std::printf("  %s\n", line.c_str());
  std::fflush(stdout);
  std::abort();
}

// Every kind of asset a resource path can load as. After each input the ones loaded from Fuzz/
// are let go and the shipped ones stay, so a level's enemies are not read again for every input.
template <class... Kinds>
struct AssetKindList {
  static bool Covers(const std::vector<sf::AssetKind>& registered) {
    const std::type_info* listed[] = {&typeid(Kinds)...};
    return registered.size() == sizeof...(Kinds) &&
           std::all_of(registered.begin(), registered.end(), [&](const sf::AssetKind& kind) {
             return std::any_of(std::begin(listed), std::end(listed),
                                [&](const std::type_info* type) { return *type == *kind.cppType; });
           });
  }
  static void Forget(sf::Resources& resources, const std::string& path) {
    (resources.Forget<Kinds>(path), ...);
  }
};
using FuzzAssetKinds =
    AssetKindList<sf::ObjectTemplate, sf::Material, sf::AnimatorController, sf::Font, sf::SoundBank,
                  stickfall::SettingsData, stickfall::FontSettings, stickfall::TextSettingsData,
                  stickfall::Palette>;

// The shipped content's JSON files, copied once per process into a folder of its own named
// "assets", so messages read as they do in the game and the inputs never touch the source tree.
struct Workspace {
  fs::path base;
  fs::path root;
  sf::Engine* engine = nullptr;
  // False when the game registers a kind the list above lacks: then every input starts from an
  // empty cache, slower but as sound.
  bool keepShipped = false;
  std::vector<std::string> shippedTemplates;
  size_t warmRoots = 0;  // objects in the template store with every shipped template loaded
  size_t inputs = 0;

  size_t TemplateRoots() const { return engine->scenes.templateScene().GetRootObjects().size(); }

  // Every shipped template loaded, so no input adds one to the store and any object an input
  // leaves behind shows as one more than these.
  void Warm() {
    for (const std::string& path : shippedTemplates) engine->resources.Load<sf::ObjectTemplate>(path);
    warmRoots = TemplateRoots();
  }

  // Lets go of what the input loaded and checks that its objects went with it.
  void LetGo(size_t files) {
    if (keepShipped) {
      for (size_t i = 0; i < files; ++i) {
        FuzzAssetKinds::Forget(engine->resources, "Fuzz/" + std::to_string(i));
      }
      // A shipped file named another way ("./Levels/Level 1") is cached under that name; now
      // and then the cache starts again, so such names cannot pile up.
      if (TemplateRoots() == warmRoots && ++inputs % 1024 != 0) return;
    }
    engine->resources.Clear();
    if (TemplateRoots() != 0) Fault(std::to_string(TemplateRoots()) + " objects outlived their asset");
    if (keepShipped) Warm();
  }

  Workspace() {
    const fs::path shipped = sf::Resources::Root();
    std::string pattern = (fs::temp_directory_path() / "stickfall-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) Fault("cannot make a folder under " + pattern);
    base = pattern;
    root = base / "assets";
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(shipped, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      if (!it->is_regular_file() || it->path().extension() != ".json") continue;
      const fs::path target = root / fs::relative(it->path(), shipped);
      fs::create_directories(target.parent_path());
      fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing);
    }
    if (error || !fs::is_regular_file(root / "Scenes.json")) {
      Fault("no shipped content at " + shipped.string());
    }
    sf::Resources::SetRoot(root);
    stickfall::RegisterGameContent();
    engine = new sf::Engine();  // lives as long as the process: one engine per process
    keepShipped = FuzzAssetKinds::Covers(sf::ContentTypes::AssetKinds());
    if (!keepShipped) std::printf("fuzz_content: an asset kind it does not list; every input reloads all\n");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path());
      std::string head(200, '\0');
      in.read(head.data(), static_cast<std::streamsize>(head.size()));
      if (head.find("\"kind\": \"template\"") == std::string::npos) continue;
      shippedTemplates.push_back(fs::relative(entry.path(), root).replace_extension().generic_string());
    }
    std::sort(shippedTemplates.begin(), shippedTemplates.end());
    if (keepShipped) Warm();
    sf::Layers::Load(root / "Layers.json");
  }

  // The copy goes with the workspace when the process exits normally: at the end of a run, of
  // -runs=N or -max_total_time, and of each worker of -fork and -jobs. A crash or a timeout
  // leaves its copy for a look. (An atexit hook registered in here would run after this static is
  // destroyed, and read a freed path.)
  ~Workspace() {
    std::error_code error;
    fs::remove_all(base, error);
  }

  static Workspace& Get() {
    static Workspace workspace;
    return workspace;
  }
};

std::vector<std::string> SplitFiles(std::string_view text) {
  std::vector<std::string> files;
  size_t start = 0;
  while (files.size() + 1 < kMaxFiles) {
    const size_t end = text.find('\0', start);
    if (end == std::string_view::npos) break;
    files.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  files.emplace_back(text.substr(start));
  return files;
}

// The loader a headerless file asks for by its kind; "check" when it names none.
std::string LoaderOf(const std::string& text) {
  std::vector<std::string> ignored;
  const std::optional<sf::Json> json = sf::ContentReader::ParseText(text, "", ignored);
  if (!json || !json->is_object()) return "check";
  const sf::Json kind = json->value("kind", sf::Json());
  if (!kind.is_string()) return json->contains("layers") ? "layers" : "check";
  const std::string name = kind.get<std::string>();
  if (name == "settings") {
    const sf::Json type = json->value("type", sf::Json());
    return type.is_string() ? type.get<std::string>() : "check";
  }
  for (const sf::AssetKind& asset : sf::ContentTypes::AssetKinds()) {
    if (!asset.fileKind.empty() && asset.fileKind == name) return asset.name;
  }
  return name;
}

// Error lines of a load or a check, for the oracles below.
std::vector<std::string> Lines(const sf::LogCapture& log, sf::LogLevel level) {
  std::vector<std::string> lines;
  for (const sf::LogLine& line : log.Lines()) {
    if (line.level == level) lines.push_back(line.text);
  }
  return lines;
}

// "<file>.json: /<path>: <what>": a designer can go straight to the place.
bool NamesFileAndPath(const std::string& line) {
  const size_t file = line.find(".json: /");
  return file != std::string::npos && line.find(": ", file + 7) != std::string::npos;
}

// A loader may add a line of its own (a font file it cannot find), but at least one line says
// where in which file the fault is, and every line about a limit does.
void CheckMessages(const std::vector<std::string>& lines) {
  if (!lines.empty() && std::none_of(lines.begin(), lines.end(), NamesFileAndPath)) {
    Fault("no message names a file and a JSON path", lines);
  }
  for (const std::string& line : lines) {
    if (line.find("limit") != std::string::npos && !NamesFileAndPath(line)) {
      Fault("a limit's message names no file and JSON path", {line});
    }
  }
}

void CheckFormatter(const std::string& text) {
  std::string error;
  const std::optional<std::string> formatted = sf::ContentLayout::Reformat(text, error);
  if (!formatted) {
    // "<JSON path>: <what>", the loader's words; `assets format` puts the file before it.
    if (error.empty() || error.front() != '/') {
      Fault("the formatter refused a file without saying where", {error});
    }
    return;
  }
  std::vector<std::string> errors;
  const std::optional<sf::Json> before = sf::ContentReader::ParseText(text, "before", errors);
  const std::optional<sf::Json> after = sf::ContentReader::ParseText(*formatted, "after", errors);
  // The formatter parses without the reader's limits; only a file both read is compared.
  if (!before) return;
  if (!after || *after != *before) Fault("formatting changed what the file reads as", errors);
  std::string again_error;
  const std::optional<std::string> again = sf::ContentLayout::Reformat(*formatted, again_error);
  if (!again || *again != *formatted) Fault("a formatted file formats differently again");
}

// Loads Fuzz/0 as the game does; true when the asset (or scene) came out.
bool GameLoad(sf::Engine& engine, const std::string& loader, const std::string& text) {
  const std::string path = "Fuzz/0";
  if (loader == "template") return engine.resources.Load<sf::ObjectTemplate>(path) != nullptr;
  if (loader == "scene") {
    sf::Scene scene(sf::Scene::Kind::Templates, "fuzz", -1);
    std::vector<std::string> errors;
    const bool built = sf::SceneList::Build(path, scene, errors);
    sf::ContentFiles::LogErrors(errors);
    engine.DestroySceneObjects(scene);
    engine.FlushDestroys();
    return built;
  }
  if (loader == "scenes") {
    sf::SceneManager scenes(engine);
    return sf::SceneList::Register(scenes, path);
  }
  if (loader == "layers") {
    const bool loaded = sf::Layers::LoadText(text, "assets/Layers.json");
    sf::Layers::Load(Workspace::Get().root / "Layers.json");  // the next input sees the shipped ones
    return loaded;
  }
  const sf::AssetKind* kind = sf::ContentTypes::FindAssetKind(loader);
  if (kind == nullptr || kind->load == nullptr) return true;  // nothing the game loads this way
  return kind->load(path) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Workspace& workspace = Workspace::Get();
  sf::Engine& engine = *workspace.engine;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string loader;
  if (input.starts_with('#')) {
    const size_t end = input.find('\n');
    loader = std::string(input.substr(1, end == std::string_view::npos ? input.size() : end - 1));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
  const std::vector<std::string> files = SplitFiles(input);
  if (loader.empty()) loader = LoaderOf(files[0]);

  const fs::path folder = workspace.root / "Fuzz";
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder);
  for (size_t i = 0; i < files.size(); ++i) {
    std::ofstream(folder / (std::to_string(i) + ".json"), std::ios::binary) << files[i];
  }

  // Every input, not only "#format" ones: `stickfall assets check` runs the formatter's parse
  // over every file too, and a number past a double once took it down on a file the loader
  // refused without trouble.
  CheckFormatter(files[0]);
  if (loader == "format") return 0;
  bool gameErrors = false;
  if (loader != "check") {
    sf::LogCapture log;
    const bool loaded = GameLoad(engine, loader, files[0]);
    const std::vector<std::string> errors = Lines(log, sf::LogLevel::Error);
    if (!loaded && errors.empty() && Lines(log, sf::LogLevel::Warning).empty()) {
      Fault("\"" + loader + "\" loaded nothing and said nothing");
    }
    CheckMessages(errors);
    gameErrors = !errors.empty() && loader != "layers";  // the checker leaves Layers.json alone
    workspace.LetGo(files.size());
  }
  {
    sf::LogCapture log;
    const std::vector<std::string> problems =
        sf::AssetChecker::CheckFolder(engine, workspace.root, "Fuzz");
    CheckMessages(problems);
    CheckMessages(Lines(log, sf::LogLevel::Error));
    if (gameErrors && problems.empty()) Fault("the game logged an error that the checker missed");
    workspace.LetGo(files.size());
  }
  return 0;
}
