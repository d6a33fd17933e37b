#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/ColorNames.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "game/framework/GameContent.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

// The shipped piece templates, as a designer would break them: a part with no mesh or no
// material (drawn as nothing or plain white), a model that pokes out of its cell or sinks into
// the board, a type that is not bigger than the one below it, a body whose tint drifted from the
// type's colour on the weapon cell.
class PieceModels : public ::testing::Test, public GameFixture {
 protected:
  PieceModels() { RegisterGameContent(); }

  // The type colours as the game scene sets them on its GameManager.
  static std::vector<sf::Color> BgColors() {
    std::ifstream file(sf::Resources::Root() / "Scenes/Game.json");
    const sf::Json scene = sf::Json::parse(file);
    for (const sf::Json& object : scene["objects"]) {
      for (const sf::Json& component : object.value("components", sf::Json::array())) {
        if (component["type"] != "GameManager") continue;
        std::vector<sf::Color> colors;
        for (const sf::Json& c : component["fields"]["bgColors"]) {
          // The scene names them from the palette.
          glm::vec4 color{0};
          EXPECT_TRUE(c.is_string() && sf::content::FindColorName(c.get<std::string>(), color)) << c.dump();
          colors.emplace_back(color);
        }
        return colors;
      }
    }
    return {};
  }
};

TEST_F(PieceModels, EachTypeIsAModelOnItsCellBiggerThanTheLastAndTintedByItsColour) {
  // The cell's tile is 1.1 wide; a piece stands on the board's plane.
  constexpr float kHalfCell = 0.55f;
  const std::vector<sf::Color> bgColors = BgColors();
  ASSERT_GE(bgColors.size(), 8u);
  float lastLength = 0;
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE("Type " + std::to_string(k + 1));
    sf::ObjectTemplate* piece =
        engine.resources.Load<sf::ObjectTemplate>("Merge/Pieces/Type " + std::to_string(k + 1));
    ASSERT_NE(piece, nullptr);
    sf::SceneObject* copy = piece->Instantiate();
    sf::Transform* model = copy->transform().Find("Model");
    ASSERT_NE(model, nullptr);

    sf::Bounds box;
    int parts = 0;
    for (const auto& object : engine.objects()) {
      if (object == nullptr || !object->transform().IsChildOf(*model)) continue;
      const auto* renderer = object->GetComponent<sf::MeshRenderer>();
      if (renderer == nullptr) continue;
      SCOPED_TRACE(object->name);
      ASSERT_NE(renderer->mesh(), nullptr);
      ASSERT_NE(renderer->sharedMaterial(), nullptr);
      if (parts++ == 0) {
        box = renderer->bounds();
      } else {
        box.Encapsulate(renderer->bounds());
      }
    }
    // Body, barrel and grip at least; magazine, scope and stock come with the higher types.
    EXPECT_GE(parts, 3 + k / 2);
    EXPECT_GE(box.min().y, 0.0f);
    EXPECT_LE(glm::abs(box.min().x), kHalfCell);
    EXPECT_LE(glm::abs(box.max().x), kHalfCell);
    EXPECT_LE(glm::abs(box.min().z), kHalfCell);
    EXPECT_LE(glm::abs(box.max().z), kHalfCell);
    const float length = glm::max(box.size().x, box.size().z);
    EXPECT_GT(length, lastLength);
    lastLength = length;

    const auto* body = model->Find("Body")->gameObject().GetComponent<sf::MeshRenderer>();
    EXPECT_EQ(body->sharedMaterial()->color(), bgColors[k]);
    engine.Destroy(copy);
    engine.FlushDestroys();
  }
}

}  // namespace
}  // namespace stickfall::test
