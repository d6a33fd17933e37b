// The window's sound player on SDL_mixer, driven through SDL's dummy audio driver (it mixes into
// nothing, so the tests make no noise), and the shipped sound bank against what the game asks for.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/audio/MixerPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/services/SoundBank.h"

namespace stickfall {
namespace {

sf::SoundBank ShortBank() {
  sf::SoundBank bank;
  bank.cues = {{"Button", "Sounds/button.wav", 1, 10, 1}, {"Coins", "Sounds/coins.wav", 1, 0, 2}};
  return bank;
}

class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    if (old != nullptr) _old = old;
    _had = old != nullptr;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (_had) {
      setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  std::string _old;
  bool _had = false;
};

TEST(MixerPlayer, ASoundAskedForIsPlayedOnce) {
  const AudioDriver driver("dummy");
  const sf::SoundBank bank = ShortBank();
  sf::LogCapture log;
  MixerPlayer player;
  ASSERT_TRUE(player.Open(&bank));
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  player.Play("Button");
  EXPECT_EQ(player.playCount(), 1u);
  EXPECT_EQ(player.Sounding(), 1);
  player.Play("Button");  // inside its ten-second interval
  EXPECT_EQ(player.playCount(), 1u);
  // Two voices: a third play cuts the oldest, so no more than two sound at once.
  for (int i = 0; i < 3; ++i) player.Play("Coins");
  EXPECT_EQ(player.playCount(), 4u);
  EXPECT_EQ(player.Sounding(), 3);
  player.Close();
  EXPECT_EQ(player.Sounding(), 0);
}

TEST(MixerPlayer, NoDeviceMeansSilenceWithOneLine) {
  const AudioDriver driver("no-such-driver");
  const sf::SoundBank bank = ShortBank();
  sf::LogCapture log;
  MixerPlayer player;
  EXPECT_FALSE(player.Open(&bank));
  EXPECT_FALSE(player.isOpen());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("the game plays silently"), std::string::npos);
  player.Play("Button");
  player.Play("Coins");
  EXPECT_EQ(player.playCount(), 0u);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(MixerPlayer, ACueWhoseFileIsMissingIsTheOnlySilentOne) {
  const AudioDriver driver("dummy");
  sf::SoundBank bank = ShortBank();
  bank.cues[0].file = "Sounds/no_such_sound.wav";
  sf::LogCapture log;
  MixerPlayer player;
  ASSERT_TRUE(player.Open(&bank));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, sf::LogLevel::Warning);
  EXPECT_NE(log.Lines()[0].text.find("Sound cue \"Button\": cannot load"), std::string::npos)
      << log.Lines()[0].text;
  player.Play("Button");
  player.Play("Coins");
  EXPECT_EQ(player.playCount(), 1u);
}

// Every cue the game's code or content names is in the shipped bank: a cue missing there would
// only be noticed by someone listening.
TEST(ShippedSoundBank, HoldsEveryCueTheGameAsksFor) {
  std::ifstream file(sf::Resources::Root() / "Sounds" / "Sound Bank.json");
  ASSERT_TRUE(file.is_open());
  const nlohmann::json bank = nlohmann::json::parse(file);
  std::set<std::string> cues;
  for (const nlohmann::json& cue : bank["fields"]["cues"]) cues.insert(cue["name"]);

  std::set<std::string> asked;
  const std::regex literal("\"([^\"]+)\"");
  for (const auto& entry : std::filesystem::recursive_directory_iterator("game")) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream source(entry.path());
    std::string line;
    while (std::getline(source, line)) {
      if (line.find("SoundService::Current().Play(") == std::string::npos) continue;
      for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it) {
        asked.insert((*it)[1]);
      }
    }
  }
  const std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& json) {
    if (json.is_object()) {
      for (const auto& [key, value] : json.items()) {
        if (key == "shotSound" && value.is_string()) asked.insert(value.get<std::string>());
        collect(value);
      }
    } else if (json.is_array()) {
      for (const nlohmann::json& value : json) collect(value);
    }
  };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sf::Resources::Root())) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream content(entry.path());
    collect(nlohmann::json::parse(content, nullptr, false));
  }
  EXPECT_GE(asked.size(), 15u);  // the scan found the calls at all
  for (const std::string& name : asked) EXPECT_TRUE(cues.count(name)) << name;
}

}  // namespace
}  // namespace stickfall
