/*
 * Remembers which piece stands on a cell; null empties it.
 */
#include "game/merge/GridCell.h"

#include "game/merge/CellObject.h"

namespace stickfall {

void GridCell::Set(CellObject* piece) { cellObject = piece; }

}  // namespace stickfall
