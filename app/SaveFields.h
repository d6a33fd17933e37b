#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/framework/SaveData.h"

namespace stickfall {

// The save record's fields as testers and designers edit them (`stickfall save set` and the
// inspector), with the ranges the game reads them in: counts 0 to 2147483647, weaponLevel and
// Items[N].itemIndex 0 to 7, Items[N].cellIndex 0 to 8.
nlohmann::ordered_json SaveRecordToJson(const SaveData& record);
// One FIELD=VALUE assignment ("coins=500", "Items[3].itemIndex=2"); on failure the record is
// unchanged and the reason is returned.
std::optional<std::string> AssignSaveField(SaveData& record, std::string_view assignment);

}  // namespace stickfall
