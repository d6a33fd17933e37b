// The interface's pictures are made by scripts/content/make_sprites.py and committed: running it
// again from the sources must give the committed pictures pixel for pixel (the PNG bytes may
// differ with the compression library's version, so decoded pixels are compared), and every
// committed picture must be one the script makes (none left behind by a renamed sprite).
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Resources.h"

namespace stickfall {
namespace {

namespace fs = std::filesystem;

std::set<std::string> PicturesUnder(const fs::path& folder) {
  std::set<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".png") {
      found.insert(fs::relative(entry.path(), folder).generic_string());
    }
  }
  return found;
}

std::vector<unsigned char> Decode(const fs::path& file, int& width, int& height) {
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (data == nullptr) return {};
  std::vector<unsigned char> pixels(data, data + static_cast<size_t>(width) * height * 4);
  stbi_image_free(data);
  return pixels;
}

TEST(SpriteArt, TheCommittedPicturesAreWhatTheScriptMakes) {
  const fs::path committed = sf::Resources::Root() / "Sprites";
  const fs::path script = sf::Resources::Root().parent_path() / "scripts/content/make_sprites.py";
  ASSERT_TRUE(fs::exists(script)) << script;
  const fs::path out = fs::temp_directory_path() / ("stickfall_sprite_art_" + std::to_string(getpid()));
  fs::remove_all(out);
  const std::string command = "python3 '" + script.string() + "' '" + out.string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const std::set<std::string> made = PicturesUnder(out);
  EXPECT_EQ(PicturesUnder(committed), made);
  EXPECT_GE(made.size(), 10u);
  for (const std::string& name : made) {
    int w0 = 0, h0 = 0, w1 = 0, h1 = 0;
    const std::vector<unsigned char> fresh = Decode(out / name, w0, h0);
    const std::vector<unsigned char> kept = Decode(committed / name, w1, h1);
    ASSERT_FALSE(fresh.empty()) << name;
    EXPECT_EQ(w0, w1) << name;
    EXPECT_EQ(h0, h1) << name;
    EXPECT_TRUE(fresh == kept) << name << ": run scripts/content/make_sprites.py and commit";
  }
  fs::remove_all(out);
}

}  // namespace
}  // namespace stickfall
