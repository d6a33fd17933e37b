// `stickfall assets prepare-grid`: lays out the merge board's cells with MergeManager.PrepareGrid
// and writes them into the board's template, so the shipped grid is always the tool's output.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/Commands.h"
#include "app/OptionChecks.h"
#include "engine/assets/ContentLayout.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/framework/GameContent.h"
#include "game/merge/GridCell.h"
#include "game/merge/MergeManager.h"

namespace stickfall {
namespace {

// Reads the board twice: as JSON, which is edited and written back, and as a template, whose live
// copy works out the cell positions. Returns 1 for an unusable board or, with checkOnly, for a
// grid that differs; otherwise 0.
int PrepareGridIn(const std::string& board, bool checkOnly) {
  RegisterGameContent();
  sf::Engine engine;
  const std::filesystem::path file = sf::Resources::Root() / (board + ".json");
  std::vector<std::string> errors;
  std::optional<sf::Json> json = sf::ContentReader::ParseFile(file, file.string(), errors);
  sf::ObjectTemplate* made = engine.resources.Load<sf::ObjectTemplate>(board);
  MergeManager* manager = made != nullptr && made->root() != nullptr
                              ? made->root()->GetComponent<MergeManager>()
                              : nullptr;
  if (!json || manager == nullptr) {
    std::printf("%s: not a board template (no MergeManager on its root)\n", file.string().c_str());
    return 1;
  }
  sf::SceneObject* copy = made->Instantiate();
  // From here on the manager is the copy's, so the layout is run on the copy and the cells read
  // below are the copy's too.
  manager = copy->GetComponent<MergeManager>();
  manager->PrepareGrid(manager->gridCount);

  sf::Json& root = (*json)["root"];
  // This and the layout pointer below point into the parsed document, so assigning through them
  // edits the JSON that is written. The components and the root's children must not grow while
  // they are held.
  sf::Json* fields = nullptr;
  for (sf::Json& component : root["components"]) {
    if (component.value("type", "") == "MergeManager") fields = &component["fields"];
  }
  sf::Json* layout = nullptr;
  for (sf::Json& child : root["children"]) {
    if (child.value("name", "") == MergeManager::kGridLayout) layout = &child;
  }
  if (fields == nullptr || layout == nullptr) {
    std::printf("%s: the board has no \"Grid Layout\" child\n", file.string().c_str());
    return 1;
  }
  // The cells are copies of the cell template; the rest of the layout (the weapon cell) stays.
  sf::Json children = sf::Json::array();
  // Filled in step with the children, with the same object name in both, so each path leads to the
  // child written for that cell.
  sf::Json cellPaths = sf::Json::array();
  for (const sf::Ref<GridCell>& cell : manager->cells) {
    const sf::Transform& placed = cell->transform();
    const glm::vec3 p = placed.localPosition();
    children.push_back({{"instance", (*fields)["gridCellPrefab"]},
                        {"name", placed.gameObject().name},
                        {"position", {p.x, p.y, p.z}}});
    cellPaths.push_back(std::string(MergeManager::kGridLayout) + "/" + placed.gameObject().name);
  }
  for (const sf::Json& child : (*layout)["children"]) {
    // Old copies of the cell template are dropped, or each run would add another set. With nine
    // old cells and one other child, the result is the new cells followed by that child. The
    // contains test comes first because a const child cannot be indexed by a key it lacks.
    if (!child.contains("instance") || child["instance"] != (*fields)["gridCellPrefab"]) {
      children.push_back(child);
    }
  }
  (*layout)["children"] = children;
  (*fields)["cells"] = cellPaths;

  const std::string text = sf::ContentLayout::Write(*json);
  // The comparison is on the whole text, so a file with the right cells but different formatting
  // also counts as changed. Binary mode keeps line ends from being translated on either side.
  std::ifstream in(file, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text == before) {
    std::printf("%s: the grid is prepared\n", file.string().c_str());
    return 0;
  }
  if (checkOnly) {
    std::printf("%s: the grid differs from what prepare-grid makes\n", file.string().c_str());
    return 1;
  }
  std::ofstream(file, std::ios::binary) << text;
  std::printf("%s: %zu cells laid out\n", file.string().c_str(), manager->cells.size());
  return 0;
}

}  // namespace

void AddPrepareGridCommand(CLI::App& assets, CommandResult& result) {
  CLI::App* command = assets.add_subcommand(
      "prepare-grid", "Lay out the merge board's cells (gridCount by cellSize) in its template");
  // Static because the options and the callback use these during parsing, after this function has
  // returned; locals would be gone by then.
  static std::string board = "Merge/Board";
  static bool checkOnly = false;
  command->add_option("--board", board, "The board template's resource path")
      ->check(NonEmpty("a template's resource path"));
  command->add_flag("--check", checkOnly, "Only say whether the template holds the prepared grid");
  command->callback([&result] {
    result.ran = true;
    result.exitCode = PrepareGridIn(board, checkOnly);
  });
}

}  // namespace stickfall
