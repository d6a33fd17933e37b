// `stickfall save ...`: the save-record inspector for testers and designers, on the game's own
// codec and save file, so what it shows and writes is exactly what the game reads.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Commands.h"
#include "game/framework/SaveCodec.h"
#include "game/framework/SaveFile.h"

namespace stickfall {
namespace {

using Json = nlohmann::ordered_json;

// A member of a record: exactly one of the two pointers is set.
template <class Record>
struct Field {
  const char* name;
  bool Record::*truth = nullptr;
  int32_t Record::*number = nullptr;
};

const Field<SaveData> saveFields[] = {
    {"privacyPolicyAccepted", &SaveData::privacyPolicyAccepted},
    {"levelStarts", nullptr, &SaveData::levelStarts},
    {"level", nullptr, &SaveData::level},
    {"coins", nullptr, &SaveData::coins},
    {"incomeLevel", nullptr, &SaveData::incomeLevel},
    {"weaponLevel", nullptr, &SaveData::weaponLevel},
    {"unlockLevel", nullptr, &SaveData::unlockLevel},
    {"bulletLevel", nullptr, &SaveData::bulletLevel},
    {"enviorement_index", nullptr, &SaveData::enviorement_index},
};
const Field<WeaponItems> itemFields[] = {
    {"isActive", &WeaponItems::isActive},
    {"cellIndex", nullptr, &WeaponItems::cellIndex},
    {"itemIndex", nullptr, &WeaponItems::itemIndex},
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

Json ToJson(const SaveData& record) {
  Json json = FieldsToJson(record, saveFields);
  json["Items"] = Json::array();
  for (const WeaponItems& item : record.Items) json["Items"].push_back(FieldsToJson(item, itemFields));
  return json;
}

void Print(const SaveData& record) { std::cout << ToJson(record).dump(2) << "\n"; }

// Sets `record`'s member `name` from `value`; on failure returns why.
template <class Record, size_t N>
std::optional<std::string> SetField(Record& record, const Field<Record> (&fields)[N],
                                    std::string_view name, std::string_view value) {
  for (const Field<Record>& field : fields) {
    if (name != field.name) continue;
    if (field.truth != nullptr) {
      if (value == "true" || value == "1") {
        record.*field.truth = true;
      } else if (value == "false" || value == "0") {
        record.*field.truth = false;
      } else {
        return std::string(name) + " takes true or false, not \"" + std::string(value) + "\"";
      }
      return std::nullopt;
    }
    int32_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size()) {
      return std::string(name) + " takes a 32-bit integer, not \"" + std::string(value) + "\"";
    }
    record.*field.number = number;
    return std::nullopt;
  }
  return "unknown field \"" + std::string(name) + "\"";
}

// One FIELD=VALUE assignment; board entries are named Items[N].member.
std::optional<std::string> Assign(SaveData& record, std::string_view assignment) {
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
  return SetField(record.Items[size_t(index)], itemFields, name.substr(close + 2), value);
}

struct Decoding {
  bool exists = false;
  SaveCodec::Decoded decoded;
};

Decoding DecodeFile(const std::filesystem::path& path) {
  Decoding result;
  std::error_code error;
  result.exists = std::filesystem::exists(path, error);
  if (!result.exists) {
    result.decoded.error = "no such file";
    return result;
  }
  std::vector<uint8_t> bytes;
  if (!SaveFile::ReadBytes(path, bytes, result.decoded.error)) return result;
  result.decoded = SaveCodec::Decode(bytes);
  return result;
}

void NoteBoard(const std::filesystem::path& path, const SaveCodec::Decoded& decoded) {
  if (decoded.itemsInFile == SaveData::itemCount) return;
  std::cerr << path.string() << ": the file holds "
            << (decoded.itemsInFile < 0 ? std::string("no") : std::to_string(decoded.itemsInFile))
            << " board entries; the game uses 9\n";
}

// The record in the data folder for editing: a new one when there is no file. A file that cannot
// be decoded is left alone; `save reset` replaces it.
std::optional<SaveData> RecordToEdit(const std::filesystem::path& path) {
  const Decoding file = DecodeFile(path);
  if (!file.exists) return SaveData{};
  if (!file.decoded.ok) {
    std::cerr << path.string() << ": " << file.decoded.error
              << "\nThe file is left as it is; `stickfall save reset` replaces it with a new "
                 "record.\n";
    return std::nullopt;
  }
  return file.decoded.record;
}

int Show() {
  const std::filesystem::path path = SaveFile::DefaultPath();
  const Decoding file = DecodeFile(path);
  if (!file.exists) {
    std::cerr << "No save file at " << path.string() << "; the game would start on this record:\n";
    Print(SaveData{});
    return 0;
  }
  if (!file.decoded.ok) {
    std::cerr << path.string() << ": " << file.decoded.error << "\n";
    return 1;
  }
  NoteBoard(path, file.decoded);
  Print(file.decoded.record);
  return 0;
}

int Check(const std::string& name) {
  const Decoding file = DecodeFile(name);
  if (!file.decoded.ok) {
    std::cerr << name << ": " << file.decoded.error << "\n";
    return 1;
  }
  NoteBoard(name, file.decoded);
  const SaveData& record = file.decoded.record;
  std::cout << name << ": a save record, level " << record.level << ", " << record.coins
            << " coins\n";
  return 0;
}

int Set(const std::vector<std::string>& assignments) {
  const std::filesystem::path path = SaveFile::DefaultPath();
  std::optional<SaveData> record = RecordToEdit(path);
  if (!record) return 1;
  for (const std::string& assignment : assignments) {
    if (const auto problem = Assign(*record, assignment)) {
      std::cerr << "save set: " << *problem << "; nothing was written\n";
      return 2;
    }
  }
  if (!SaveFile(path).Write(*record)) return 1;
  Print(*record);
  return 0;
}

int Reset() {
  const std::filesystem::path path = SaveFile::DefaultPath();
  if (!SaveFile(path).Write(SaveData{})) return 1;
  Print(SaveData{});
  return 0;
}

}  // namespace

void AddSaveCommand(CLI::App& cli, CommandResult& result) {
  struct Arguments {
    std::string file;
    std::vector<std::string> assignments;
  };
  auto arguments = std::make_shared<Arguments>();
  const auto run = [&result](int exitCode) {
    result.ran = true;
    result.exitCode = exitCode;
  };

  CLI::App* save = cli.add_subcommand("save", "Inspect or edit the save record in the data folder");
  save->require_subcommand(1);

  save->add_subcommand("show", "Print the save record as JSON")->callback([run] { run(Show()); });

  CLI::App* check = save->add_subcommand(
      "check", "Decode any file; exit with 1 and the reason when it is not a save record");
  check->add_option("FILE", arguments->file, "The file to decode")->required();
  check->callback([run, arguments] { run(Check(arguments->file)); });

  CLI::App* set = save->add_subcommand(
      "set", "Change fields and write the record: level=12 coins=500 Items[3].itemIndex=2 ...");
  set->add_option("FIELD=VALUE", arguments->assignments, "Assignments, applied in order")
      ->required();
  set->callback([run, arguments] { run(Set(arguments->assignments)); });

  save->add_subcommand("reset", "Replace the record with a new one")->callback([run] {
    run(Reset());
  });
}

}  // namespace stickfall
