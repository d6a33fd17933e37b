#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace stickfall {

// The record of one level attempt played by the autopilot: one CSV row, one line on stdout.
struct LevelOutcome {
  int level = 0;    // the 1-based number the game shows
  uint64_t seed = 0;
  float skill = 0;
  int attempt = 1;  // 1, 2... for the tries of this level
  bool won = false;
  double seconds = 0;  // game seconds from the start press to the result
  int shots = 0;       // projectiles fired
  int kills = 0;       // stickmen killed
  int coinsEarned = 0;
  int coinsSpent = 0;
  int coins = 0;       // the balance at the end
  int weaponType = 0;  // index of the weapon on the avatar
  std::string weaponName;
  int merges = 0;      // merges made in the attempt's merge phase
  double speed = 0;    // game seconds per wall second
  double rssMb = 0;    // resident memory at the end

  // "level 3: won in 41.2 s, coins 340 (+180 -120), weapon 4 (Rifle), 52 shots, 23 kills"; the
  // weapon is numbered from 1, as the board's pieces are.
  std::string Line() const;
  // The CSV row (no line end), in the order of kCsvHeader.
  std::string CsvRow() const;

  static constexpr const char* kCsvHeader =
      "level,seed,skill,attempt,result,seconds,shots,kills,coins_earned,coins_spent,coins,"
      "weapon_type,merges,speed,rss_mb";
};

// A number with at most three decimals and no trailing zeros ("41.2", "3", "0.125").
std::string ShortNumber(double value);

// Resident memory of this process in megabytes, from /proc/self/statm (0 where it cannot be read).
double ResidentMegabytes();

// The CSV file of a run: the header when opened, then one row per attempt, flushed as written so a
// run stopped half way keeps every level it finished.
class LevelOutcomeWriter {
 public:
  LevelOutcomeWriter() = default;
  ~LevelOutcomeWriter();
  LevelOutcomeWriter(const LevelOutcomeWriter&) = delete;
  LevelOutcomeWriter& operator=(const LevelOutcomeWriter&) = delete;

  // Creates (or truncates) the file and writes the header; false with the reason otherwise.
  bool Open(const std::string& path, std::string& error);
  bool isOpen() const { return _file != nullptr; }
  // False when the row could not be written (a full disk): the caller says so once.
  bool Write(const LevelOutcome& outcome);

 private:
  std::FILE* _file = nullptr;
};

}  // namespace stickfall
