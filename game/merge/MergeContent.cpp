// The merge board's components as content files name them.
#include "engine/assets/ContentTypes.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/GameContent.h"
#include "game/merge/CanvasWeapon.h"
#include "game/merge/CellObject.h"
#include "game/merge/CellWeapon.h"
#include "game/merge/GridCell.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeManager.h"
#include "game/merge/MoneyManager.h"
#include "game/merge/WeaponBtn.h"
#include "game/shooting/DeltaScript.h"

namespace sf {

// Pairs each ItemType with the text that stands for it in content. A new enumerator needs its own
// row here.
template <>
struct EnumNames<stickfall::MergeItem::ItemType> {
  using T = stickfall::MergeItem::ItemType;
  // The names count from one and the values from zero: type1 is 0, type8 is 7 and empty is 8, one
  // past a list of eight templates.
  static constexpr std::pair<const char*, T> values[] = {
      {"type1", T::type1}, {"type2", T::type2}, {"type3", T::type3}, {"type4", T::type4},
      {"type5", T::type5}, {"type6", T::type6}, {"type7", T::type7}, {"type8", T::type8},
      {"empty", T::empty}};
};

template <>
void Reflect<stickfall::GridCell>(Reflector<stickfall::GridCell>& r) {
  r.Field("cellObject", &stickfall::GridCell::cellObject);
}

template <>
void Reflect<stickfall::CellObject>(Reflector<stickfall::CellObject>& r) {
  using C = stickfall::CellObject;
  // MergeManager::BuildRays casts one ray per whole unit, so 1 by 1 gives one ray and 2 by 3 gives
  // six.
  r.Field("cellSize", &C::cellSize).Range(1, 10);
  r.Field("currentCells", &C::currentCells);
  r.Field("dropEvent", &C::dropEvent);
  // Overwritten at run time by Place and by the swap in MergeItem::Upgrade: true on the grid,
  // false on the weapon cell.
  r.Field("canDragging", &C::canDragging);
  r.Color("myColor", &C::myColor);
}

template <>
void Reflect<stickfall::MergeItem>(Reflector<stickfall::MergeItem>& r) {
  using M = stickfall::MergeItem;
  r.Field("itemType", &M::itemType);
  // Its number is used as an index into cellObjectPrefabs, so the order of that list has to match
  // the enum.
  r.Field("upgradeType", &M::upgradeType);
  r.Method("Upgrade", &M::Upgrade);
}

template <>
void Reflect<stickfall::CellWeapon>(Reflector<stickfall::CellWeapon>& r) {
  r.Field("bg", &stickfall::CellWeapon::bg);
}

template <>
void Reflect<stickfall::CanvasWeapon>(Reflector<stickfall::CanvasWeapon>& r) {
  using C = stickfall::CanvasWeapon;
  r.Field("weaponLevelText", &C::weaponLevelText);
  r.Field("weaponList", &C::weaponList);
  r.Field("bg", &C::bg);
  r.Method("UnlockWeapon", &C::UnlockWeapon);
}

template <>
void Reflect<stickfall::WeaponBtn>(Reflector<stickfall::WeaponBtn>& r) {
  using B = stickfall::WeaponBtn;
  r.Field("priceCurve", &B::priceCurve);
  r.Field("_priceText", &B::_priceText);
  r.Method("Upgrade", &B::Upgrade);
}

template <>
void Reflect<stickfall::MoneyManager>(Reflector<stickfall::MoneyManager>& r) {
  // May stay unset: DisplayUpdate then writes nothing.
  r.Field("coins", &stickfall::MoneyManager::coins);
  r.Method("DisplayUpdate", &stickfall::MoneyManager::DisplayUpdate);
}

template <>
void Reflect<stickfall::MergeManager>(Reflector<stickfall::MergeManager>& r) {
  using M = stickfall::MergeManager;
  r.Field("gridCellPrefab", &M::gridCellPrefab);
  r.Field("cellObjectPrefabs", &M::cellObjectPrefabs);
  r.Field("gridCount", &M::gridCount).Range(1, 10);
  r.Field("cellSize", &M::cellSize);
  r.Field("slipMultiplier", &M::slipMultiplier);
  // The order is part of the save format: entry k of Items belongs to cells[k], so reordering the
  // list moves saved pieces.
  r.Field("cells", &M::cells);
  // Keep this cell out of the cells list, or purchases and the saved Items would treat it as an
  // ordinary grid cell.
  r.Field("selectedCell", &M::selectedCell);
  // Has to include the layer of the cells' colliders, or the rays of GetCells and CheckCell find
  // no cell.
  r.LayerMask("layerMask", &M::layerMask);
  r.Method("UpdateMultiplier", &M::UpdateMultiplier);
}

// Nothing of this component is set from content; it can only be attached by name.
template <>
void Reflect<stickfall::DeltaScript>(Reflector<stickfall::DeltaScript>&) {}

}  // namespace sf

namespace stickfall {

// The strings are what content refers to, so a renamed class should keep its string.
void RegisterMergeContent() {
  using sf::ContentTypes;
  ContentTypes::RegisterComponent<GridCell>("GridCell");
  ContentTypes::RegisterComponent<CellObject>("CellObject");
  ContentTypes::RegisterComponent<MergeItem>("MergeItem");
  ContentTypes::RegisterComponent<CellWeapon>("CellWeapon");
  ContentTypes::RegisterComponent<CanvasWeapon>("CanvasWeapon");
  ContentTypes::RegisterComponent<WeaponBtn>("WeaponBtn");
  ContentTypes::RegisterComponent<MoneyManager>("MoneyManager");
  ContentTypes::RegisterComponent<MergeManager>("MergeManager");
  ContentTypes::RegisterComponent<DeltaScript>("DeltaScript");
}

}  // namespace stickfall
