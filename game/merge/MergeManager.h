#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class ObjectTemplate;
class SceneObject;
class Transform;
}  // namespace sf

namespace stickfall {

class CellObject;
class GridCell;

// The merge board of the game scene: the nine cells under its child "Grid Layout", the weapon
// cell beside them, the pieces placed in them, and the mapping of the board to the save record's
// Items (entry k is cell k). Pieces cover one cell each.
class MergeManager : public sf::Component {
 public:
  static constexpr const char* kGridLayout = "Grid Layout";
  static constexpr int kCellCount = 9;

  // The answer of CheckCell: the cells are "none" when the place is not free.
  struct CellCheck {
    bool free = false;
    std::optional<std::vector<sf::Ref<GridCell>>> cells;
    glm::vec3 midPoint{0};
  };

  static inline sf::Ref<MergeManager> scr;

  sf::ObjectTemplate* gridCellPrefab = nullptr;
  std::vector<sf::ObjectTemplate*> cellObjectPrefabs;  // by item type number: type1 first
  glm::vec2 gridCount{3, 3};
  glm::vec2 cellSize{1, 1};
  float slipMultiplier = 1;
  std::vector<sf::Ref<GridCell>> cells;
  std::vector<sf::Ref<CellObject>> objects;
  sf::Ref<GridCell> selectedCell;
  bool draggingObject = false;
  bool isFull = false;
  uint32_t layerMask = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override {}

  // Lays out gridSize.x by gridSize.y cells from gridCellPrefab under a new "Grid Layout",
  // centred on its origin, named "Cell 1", "Cell 2"... with the index running along z fastest.
  // A designer's tool (stickfall assets prepare-grid); the game never calls it.
  void PrepareGrid(const glm::vec2& gridSize);

  // A type1 piece in the first empty cell (the buy button). False, with "No empty cell", when
  // the board is full.
  bool AddObject();
  void AddObjectSelectedCell();
  CellObject* AddObject(sf::ObjectTemplate* piece);
  // Places a piece in the given cells without testing them and plays the merge particle.
  CellObject* AddObject(sf::ObjectTemplate* piece, const std::vector<sf::Ref<GridCell>>& inCells,
                        bool canDrag);

  // The first cell that no piece holds, counting the cells of a piece being dragged as held.
  std::optional<std::vector<sf::Ref<GridCell>>> GetFirstEmptyCells(const glm::vec2& size) const;
  bool HasEmptyCell() const { return GetFirstEmptyCells(glm::vec2(1)).has_value(); }
  // A full board refused a purchase: "No empty cell" and isFull.
  void ReportFull();
  std::vector<CellObject*> getActiveCells() const;
  // The cells under a piece, each once (the drag step fills its own list, so it allocates
  // nothing once warm).
  std::vector<sf::Ref<GridCell>> GetCells(const CellObject& cellObject);
  void GetCells(const CellObject& cellObject, std::vector<sf::Ref<GridCell>>& out);
  CellCheck CheckCell(const CellObject& cellObject);
  glm::vec3 MidPoint(const std::vector<sf::Ref<GridCell>>& inCells) const;
  static glm::vec3 MidPoint(const std::vector<glm::vec3>& vectors);
  void UpdateMultiplier(const std::string& x);

  // The piece that holds a cell: its cellObject, or the piece being dragged off it.
  CellObject* Holder(const GridCell& cell) const;
  // Items in the record, from the board as it stands (memory only).
  void SaveObjects();
  void LoadObjects();
  // After any change of the board (a piece settled, merged, swapped or bought): Items refreshed
  // and the record marked for saving, so the board, weaponLevel and unlockLevel reach the file
  // together.
  void BoardChanged();
  void Remove(CellObject& piece);

  sf::Transform* gridLayout() const;

  // The avatar takes the weapon of a type (the weapon cell, the board at start).
  static void ArmAvatar(int weaponIndex);
  static void PlayMergeParticle(const glm::vec3& position);

 private:
  void ScreenSettings();
  CellObject* Place(sf::ObjectTemplate* piece, const std::vector<sf::Ref<GridCell>>& inCells,
                    bool canDrag);
  // The ray origins of the cell queries for a piece, into `rays`.
  void BuildRays(const CellObject& cellObject);

  struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, -1, 0};
  };
  std::vector<Ray> rays;
};

}  // namespace stickfall
