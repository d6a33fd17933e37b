// `stickfall save ...`: the save-record inspector for testers and designers, on the game's own
// codec and save file, so what it shows and writes is exactly what the game reads.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Commands.h"
#include "app/OptionChecks.h"
#include "app/SaveFields.h"
#include "engine/core/DataFolder.h"
#include "game/framework/SaveCodec.h"
#include "game/framework/SaveFile.h"

namespace stickfall {
namespace {

using Json = nlohmann::ordered_json;

void Print(const SaveData& record) { std::cout << SaveRecordToJson(record).dump(2) << "\n"; }

// The save file's place without creating the data folder: reading must not write.
std::filesystem::path SavePathToRead() { return sf::DataFolder::Locate() / SaveFile::fileName; }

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
  const std::filesystem::path path = SavePathToRead();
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
  const std::filesystem::path path = SavePathToRead();
  std::optional<SaveData> record = RecordToEdit(path);
  if (!record) return 1;
  std::vector<std::string_view> names;
  for (const std::string& assignment : assignments) {
    // "coins=5 coins=7" would write 7: a field given twice is more likely a slip than a wish.
    const std::string_view name = std::string_view(assignment).substr(0, assignment.find('='));
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      std::cerr << "save set: " << name << " is given twice; nothing was written\n";
      return 2;
    }
    names.push_back(name);
    if (const auto problem = AssignSaveField(*record, assignment)) {
      std::cerr << "save set: " << *problem << "; nothing was written\n";
      return 2;
    }
  }
  sf::DataFolder::Path();  // only now is the folder made, when there is something to write
  if (!SaveFile(path).Write(*record)) return 1;
  Print(*record);
  return 0;
}

int Reset() {
  const std::filesystem::path path = SaveFile::DefaultPath();
  const Decoding before = DecodeFile(path);
  if (!SaveFile(path).Write(SaveData{})) return 1;
  std::string replaced = "there was no save file before";
  if (before.exists && before.decoded.ok) {
    replaced = "it replaces the record at level " + std::to_string(before.decoded.record.level) +
               " with " + std::to_string(before.decoded.record.coins) + " coins";
  } else if (before.exists) {
    replaced = "it replaces a file that was not a save record (" + before.decoded.error + ")";
  }
  std::cerr << "save reset: wrote a new record to " << path.string() << "; " << replaced << ":\n";
  Print(SaveData{});
  return 0;
}

}  // namespace

void AddSaveCommand(CLI::App& cli, CommandResult& result) {
  struct Arguments {
    std::string file;
    std::vector<std::string> assignments;
    std::string dataDir;
  };
  auto arguments = std::make_shared<Arguments>();
  const auto run = [&result](int exitCode) {
    result.ran = true;
    result.exitCode = exitCode;
  };
  // The data folder may follow the sub-command too (`save show --data-dir D`); there it wins.
  const auto dataFolderOption = [arguments](CLI::App* command) {
    command->add_option("--data-dir", arguments->dataDir, "The data folder holding the save file")
        ->check(NonEmpty("a folder"));
  };
  const auto command = [arguments, run](std::function<int()> body) {
    return [arguments, run, body] {
      if (!arguments->dataDir.empty()) sf::DataFolder::SetOverride(arguments->dataDir);
      run(body());
    };
  };
  static constexpr const char* names = "show, check, set or reset";

  CLI::App* save = cli.add_subcommand("save", "Inspect or edit the save record in the data folder");
  dataFolderOption(save);
  save->callback([save, &result] {
    if (result.ran) return;
    const std::vector<std::string> extras = save->remaining();
    if (!extras.empty()) {
      throw CLI::ValidationError("save", "unknown sub-command \"" + extras.front() +
                                             "\"; expected " + names);
    }
    throw CLI::ValidationError("save", std::string("name a sub-command: ") + names);
  });

  CLI::App* show = save->add_subcommand("show", "Print the save record as JSON");
  dataFolderOption(show);
  show->callback(command(Show));

  CLI::App* check = save->add_subcommand(
      "check", "Decode any file; exit with 1 and the reason when it is not a save record");
  check->add_option("FILE", arguments->file, "The file to decode (else the data folder's save file)")
      ->check(NonEmpty("a file"));
  dataFolderOption(check);
  check->callback(command([arguments] {
    return Check(arguments->file.empty() ? SavePathToRead().string() : arguments->file);
  }));

  CLI::App* set = save->add_subcommand(
      "set", "Change fields and write the record: level=12 coins=500 Items[3].itemIndex=2 ...");
  set->add_option("FIELD=VALUE", arguments->assignments, "Assignments, applied in order")
      ->required();
  dataFolderOption(set);
  set->callback(command([arguments] { return Set(arguments->assignments); }));

  CLI::App* reset = save->add_subcommand("reset", "Replace the record with a new one");
  dataFolderOption(reset);
  reset->callback(command(Reset));
  // Last, so the sub-commands do not inherit it: a misspelt sub-command is named by the callback
  // above instead of "a subcommand is required".
  save->allow_extras();
}

}  // namespace stickfall
