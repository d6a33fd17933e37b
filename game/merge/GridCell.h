#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stickfall {

class CellObject;

// One cell of the merge board. It only remembers the piece standing on it: a piece that was
// destroyed reads as none, one that is merely inactive (merged away) still counts.
class GridCell : public sf::Component {
 public:
  sf::Ref<CellObject> cellObject;

  void Set(CellObject* piece);
};

}  // namespace stickfall
