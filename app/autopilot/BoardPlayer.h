#pragma once

#include <array>

#include <glm/glm.hpp>

namespace stickfall {

class GameView;

// The merge phase as a player plays it: buy while the coins allow and a cell is free, merge equal
// pieces (the lowest pair first, the weapon cell's piece counting as one of them), move the best
// piece onto the weapon cell, then start; once the last weapon is armed it only starts. It only
// reads the board; what it decides is played by the finger. A move the board did not answer three
// times ends the phase with start, so a board that refuses a gesture cannot hold the run for ever.
class BoardPlayer {
 public:
  enum class Action { None, Buy, Merge, Arm, Start };
  struct Plan {
    Action action = Action::None;
    glm::vec2 from{0};  // the tap, or where a drag starts
    glm::vec2 to{0};    // where a drag ends
  };

  // A new merge phase.
  void Reset();
  // The next move on the board as it stands (after the last one was played out).
  Plan Next(const GameView& view, bool merge);
  // Merges seen made in this merge phase.
  int merges() const { return _merges; }

 private:
  static constexpr int kWeaponSlot = 9;
  struct Board {
    std::array<int, 10> types{};  // type index per cell, the weapon cell last; -1 empty
    std::array<glm::vec2, 10> press{};  // where a finger picks the piece up
    std::array<glm::vec3, 10> place{};  // the cell, in the world
    int pieces = 0;
    int coins = 0;
    bool operator==(const Board& other) const {
      return types == other.types && coins == other.coins;
    }
  };
  static Board Read();
  // The finger's path that carries the piece on slot `from` onto slot `to`: the piece follows the
  // finger's movement scaled into the board's plane, not the finger itself, so the way is worked
  // out from the cells' places rather than from where the target shows on screen.
  static Plan Carry(Action action, const Board& board, size_t from, size_t to);
  void Done(Plan plan, const Board& before) {
    _last = plan.action;
    _before = before;
  }

  Action _last = Action::None;
  Board _before;
  int _merges = 0;
  int _failures = 0;
};

}  // namespace stickfall
