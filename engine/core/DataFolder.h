#pragma once

#include <filesystem>

namespace sf {

// The persistent data folder (the save file, analytics lines, generated images). Chosen from,
// in order: SetOverride (the --data-dir option), $STICKFALL_DATA_DIR, $XDG_DATA_HOME/stickfall,
// ~/.local/share/stickfall. It is created the first time Path() is asked.
namespace DataFolder {
void SetOverride(std::filesystem::path folder);
std::filesystem::path Path();
// The same folder without creating it: for tools that only read.
std::filesystem::path Locate();
}  // namespace DataFolder

}  // namespace sf
