#pragma once

namespace stickfall {

enum class PanelType { menu = 0, game = 1, win = 2, lose = 3, level = 4, coins = 5, settings = 6, dev = 7, weapon = 8 };

const char* PanelTypeName(PanelType type);

}  // namespace stickfall
