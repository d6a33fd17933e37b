// The shipped game scene laid out on every device profile, in each state a player sees: no two
// visible elements of different panels may overlap (the coin counter over the settings button,
// the level caption under the development buttons), none may leave the safe area (a notch or a
// home bar over a button), and on the menu no element may cover the merge board, which the
// player drags pieces on. Full-screen backgrounds (a result panel's dimming) are meant to lie
// under everything and are left out.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/services/DeviceProfile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/GameSession.h"
#include "game/framework/SaveFile.h"
#include "tests/support/GameFixture.h"

namespace sf {
// Names the profile in a failure, not its bytes.
inline void PrintTo(const DeviceProfile& profile, std::ostream* out) { *out << profile.name; }
}  // namespace sf

namespace stickfall::test {
namespace {

struct Box {
  glm::vec2 min{0}, max{0};
  bool Overlaps(const Box& other, float slack) const {
    return min.x + slack < other.max.x && other.min.x + slack < max.x &&
           min.y + slack < other.max.y && other.min.y + slack < max.y;
  }
};

struct Element {
  std::string path;
  std::string panel;  // the child of the safe area it belongs to
  Box box;
};

class Layout : public ::testing::TestWithParam<sf::DeviceProfile>, public GameFixture {
 protected:
  Layout() : session(engine, {std::string(GetParam().name)}) {
    engine.resources.Forget<SettingsData>("SettingsData");
    session.input.AddSource(script);
  }
  ~Layout() override { session.input.RemoveSource(script); }

  // Every visible graphic under the safe area's panels, in screen pixels.
  std::vector<Element> Visible() {
    sf::Canvas::LayoutAll();
    std::vector<Element> found;
    const std::string root = "Canvas/pan_safeArea/";
    const glm::vec2 screen(session.screen.width(), session.screen.height());
    for (const auto& object : engine.objects()) {
      if (&object->scene() != &engine.scenes.activeScene() || !object->activeInHierarchy()) continue;
      const std::string path = object->HierarchyPath();
      if (path.rfind(root, 0) != 0) continue;
      const auto* graphic = object->GetComponent<sf::Graphic>();
      const auto* rect = object->GetComponent<sf::RectTransform>();
      if (graphic == nullptr || rect == nullptr || !graphic->isActiveAndEnabled() ||
          graphic->color.a <= 0.01f) {
        continue;
      }
      glm::vec3 corners[4];
      rect->GetWorldCorners(corners);
      Box box{glm::vec2(corners[0]), glm::vec2(corners[2])};
      const glm::vec2 size = box.max - box.min;
      if (size.x * size.y > 0.6f * screen.x * screen.y) continue;  // a background
      const size_t end = path.find('/', root.size());
      found.push_back({path, path.substr(root.size(), end - root.size()), box});
    }
    return found;
  }

  void ExpectTidy(const char* state) {
    const std::vector<Element> elements = Visible();
    ASSERT_FALSE(elements.empty()) << state;
    const sf::Rect& safe = session.screen.safeArea();
    for (size_t i = 0; i < elements.size(); ++i) {
      const Element& a = elements[i];
      EXPECT_TRUE(a.box.min.x >= safe.x - 0.5f && a.box.min.y >= safe.y - 0.5f &&
                  a.box.max.x <= safe.x + safe.width + 0.5f &&
                  a.box.max.y <= safe.y + safe.height + 0.5f)
          << state << ": " << a.path << " leaves the safe area";
      for (size_t j = i + 1; j < elements.size(); ++j) {
        const Element& b = elements[j];
        if (a.panel == b.panel) continue;
        EXPECT_FALSE(a.box.Overlaps(b.box, 1.0f)) << state << ": " << a.path << " overlaps " << b.path;
      }
    }
  }

  // The merge board's nine tiles on the screen.
  Box Board() {
    const sf::Camera* camera = sf::Camera::main();
    Box box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (int cell = 1; cell <= 9; ++cell) {
      sf::SceneObject* tile = Find("Merge Board/Grid Layout/Cell " + std::to_string(cell) + "/Tile/Image");
      if (tile == nullptr) continue;
      glm::vec3 corners[4];
      tile->GetComponent<sf::RectTransform>()->GetWorldCorners(corners);
      for (const glm::vec3& corner : corners) {
        const glm::vec2 p(camera->WorldToScreenPoint(corner));
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
      }
    }
    return box;
  }

  void Tap(const std::string& path) {
    sf::SceneObject* object = Find(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->activeInHierarchy()) << path;
    script.Tap(engine.time.frameCount(), ScreenCentre(*object));
    Frames(3);
  }

  GameSession session;
  sf::ScriptedInput script;
};

TEST_P(Layout, TheFirstLevelsMenuAndItsShootingAreTidy) {
  ASSERT_TRUE(session.Start());
  Seconds(3);
  ASSERT_TRUE(PanelShown(PanelType::menu));
  ExpectTidy("the first menu");
  Tap("Canvas/pan_safeArea/Menu/Tap To Start");
  ASSERT_TRUE(PanelShown(PanelType::game));
  Seconds(0.5);
  ExpectTidy("shooting");
  SA::EndGame(false, 1, false, true);
  Seconds(2);
  ASSERT_TRUE(PanelShown(PanelType::lose));
  ExpectTidy("the lose panel");
}

TEST_P(Layout, TheMergeMenuLeavesTheBoardFreeAndTheResultIsTidy) {
  SaveData record;
  record.level = 3;
  record.coins = 500;
  SaveFile(SaveFile::DefaultPath()).Write(record);
  ASSERT_TRUE(session.Start());
  Seconds(3);
  ASSERT_TRUE(PanelShown(PanelType::menu));
  ExpectTidy("the merge menu");
  const Box board = Board();
  ASSERT_LT(board.min.x, board.max.x);
  for (const Element& element : Visible()) {
    EXPECT_FALSE(element.box.Overlaps(board, 1.0f))
        << element.path << " (" << element.box.min.x << ", " << element.box.min.y << " to "
        << element.box.max.x << ", " << element.box.max.y << ") covers the merge board ("
        << board.min.x << ", " << board.min.y << " to " << board.max.x << ", " << board.max.y << ")";
  }
  Tap("Canvas/pan_safeArea/Menu/Start Button");
  ASSERT_TRUE(PanelShown(PanelType::game));
  SA::EndGame(true, 1, false, true);
  Seconds(2);
  ASSERT_TRUE(PanelShown(PanelType::win));
  ExpectTidy("the win panel");
}

INSTANTIATE_TEST_SUITE_P(Profiles, Layout, ::testing::ValuesIn(sf::DeviceProfile::All().begin(),
                                                               sf::DeviceProfile::All().end()),
                         [](const auto& info) {
                           std::string name(info.param.name);
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace stickfall::test
