#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerHandlers.h"

namespace sf {
class Transform;
}

namespace stickfall {

class GridCell;

// A piece on the merge board, dragged with one finger. While dragged it releases its cells (its
// own cell counts as free), follows the pointer deltas in the board's plane lifted to height 1,
// and remembers the last place where it stood fully over cells. On release it settles there,
// goes back, or, over another piece, goes back and raises dropEvent (the merge rule).
class CellObject : public sf::Component,
                   public sf::IBeginDragHandler,
                   public sf::IDragHandler,
                   public sf::IEndDragHandler,
                   public sf::IDropHandler {
 public:
  glm::vec2 cellSize{1, 1};
  std::vector<sf::Ref<GridCell>> currentCells;
  std::vector<sf::Ref<GridCell>> belowCells;
  std::vector<sf::Ref<GridCell>> tempCells;
  sf::Event<> dropEvent;
  bool canDragging = false;
  glm::vec4 myColor{1, 1, 1, 1};

  const sf::PointerEventData* DropData() const { return _dropData; }
  CellObject* DropCell() const { return _dropCell.Get(); }
  bool dragging() const { return draggingThis; }
  // The go-back position (local to the grid layout).
  const glm::vec3& lastPosition() const { return _lastPosition; }
  void SetLastPosition(const glm::vec3& position) { _lastPosition = position; }

  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnBeginDrag(const sf::PointerEventData& data) override;
  void OnDrag(const sf::PointerEventData& data) override;
  void OnEndDrag(const sf::PointerEventData& data) override;
  void OnDrop(const sf::PointerEventData& data) override;

  void GoBack();
  void SetCells(CellObject* piece);
  void Add(const std::vector<sf::Ref<GridCell>>& cells);

 private:
  void Place();
  // A drag whose end never comes (the pointer vanished, the piece was disabled) ends here as if
  // released, so the board's one-drag-at-a-time flag cannot stay set for the rest of the level.
  bool DragLost() const;
  size_t CellsCovered() const;

  sf::Transform* tr = nullptr;
  glm::vec3 _lastPosition{0};
  glm::vec3 _moveVector{0};
  const sf::PointerEventData* _dropData = nullptr;
  sf::Ref<CellObject> _dropCell;
  bool draggingThis = false;
  int _pointerId = -1;
};

}  // namespace stickfall
