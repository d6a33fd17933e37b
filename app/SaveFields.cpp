// The save record's editable fields, shared by `stickfall save set` and the inspector.
#include "app/SaveFields.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace stickfall {
namespace {

using Json = nlohmann::ordered_json;

constexpr int32_t kMaxCount = std::numeric_limits<int32_t>::max();
// The eight item types a piece can be, and the nine cells of the board.
constexpr int32_t kLastItemType = 7;
constexpr int32_t kLastCell = SaveData::itemCount - 1;

// A member of a record: exactly one of the two pointers is set. A number must lie in
// [least, most]: every number in the record is a count or an index, and the game reads a value
// outside its range as no item, no cell or a wrong balance.
template <class Record>
struct Field {
  const char* name;
  bool Record::*truth = nullptr;
  int32_t Record::*number = nullptr;
  int32_t least = 0;
  int32_t most = kMaxCount;
};

const Field<SaveData> saveFields[] = {
    {"privacyPolicyAccepted", &SaveData::privacyPolicyAccepted},
    {"levelStarts", nullptr, &SaveData::levelStarts},
    {"level", nullptr, &SaveData::level},
    {"coins", nullptr, &SaveData::coins},
    {"incomeLevel", nullptr, &SaveData::incomeLevel},
    {"weaponLevel", nullptr, &SaveData::weaponLevel, 0, kLastItemType},
    // The highest type unlocked: the game counts it up to the last type and no further.
    {"unlockLevel", nullptr, &SaveData::unlockLevel, 0, kLastItemType},
    {"bulletLevel", nullptr, &SaveData::bulletLevel},
    {"enviorement_index", nullptr, &SaveData::enviorement_index},
};
const Field<WeaponItems> itemFields[] = {
    {"isActive", &WeaponItems::isActive},
    {"cellIndex", nullptr, &WeaponItems::cellIndex, 0, kLastCell},
    {"itemIndex", nullptr, &WeaponItems::itemIndex, 0, kLastItemType},
};

template <class Record, size_t N>
Json FieldsToJson(const Record& record, const Field<Record> (&fields)[N]) {
  Json json = Json::object();
  for (const Field<Record>& field : fields) {
    if (field.truth != nullptr) {
      json[field.name] = record.*field.truth;
    } else {
      json[field.name] = record.*field.number;
    }
  }
  return json;
}

// Sets `record`'s member `name` from `value`; on failure returns why.
template <class Record, size_t N>
std::optional<std::string> SetField(Record& record, const Field<Record> (&fields)[N],
                                    std::string_view name, std::string_view value,
                                    std::string_view shown = {}) {
  if (shown.empty()) shown = name;
  for (const Field<Record>& field : fields) {
    if (name != field.name) continue;
    if (field.truth != nullptr) {
      if (value == "true" || value == "1") {
        record.*field.truth = true;
      } else if (value == "false" || value == "0") {
        record.*field.truth = false;
      } else {
        return std::string(shown) + " takes true or false, not \"" + std::string(value) + "\"";
      }
      return std::nullopt;
    }
    int32_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < field.least ||
        number > field.most) {
      return std::string(shown) + " takes a whole number from " + std::to_string(field.least) +
             " to " + std::to_string(field.most) + ", not \"" + std::string(value) + "\"";
    }
    record.*field.number = number;
    return std::nullopt;
  }
  return "unknown field \"" + std::string(name) + "\"";
}

}  // namespace

Json SaveRecordToJson(const SaveData& record) {
  Json json = FieldsToJson(record, saveFields);
  json["Items"] = Json::array();
  for (const WeaponItems& item : record.Items) json["Items"].push_back(FieldsToJson(item, itemFields));
  return json;
}

std::optional<std::string> AssignSaveField(SaveData& record, std::string_view assignment) {
  const size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) {
    return "\"" + std::string(assignment) + "\" is not FIELD=VALUE";
  }
  const std::string_view name = assignment.substr(0, equals);
  const std::string_view value = assignment.substr(equals + 1);
  constexpr std::string_view items = "Items[";
  if (!name.starts_with(items)) return SetField(record, saveFields, name, value);

  const size_t close = name.find("].");
  int index = -1;
  if (close != std::string_view::npos) {
    const auto [end, error] = std::from_chars(name.data() + items.size(), name.data() + close, index);
    if (error != std::errc() || end != name.data() + close) index = -1;
  }
  if (index < 0 || index >= SaveData::itemCount) {
    return "\"" + std::string(name) + "\" is not Items[0..8].member";
  }
  return SetField(record.Items[size_t(index)], itemFields, name.substr(close + 2), value, name);
}

}  // namespace stickfall
