/*
 * Plays one scripted drag through the real chain of input, pointer events and physics raycasts,
 * and checks which of two stacked objects receives it. Script actions feed the input system, the
 * pointer system turns them into a ray for the target finder, and the finder asks the physics
 * world. The object that is hit writes its name to the shared journal, which is compared at the
 * end.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/PhysicsPointerTargets.h"
#include "engine/input/PointerEventSystem.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/services/Screen.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

class DragNote : public Component, public IBeginDragHandler, public IDragHandler,
                 public IEndDragHandler {
 public:
  void OnBeginDrag(const PointerEventData&) override { Journal().push_back(gameObject().name + ".begin"); }
  // Left empty so the journal does not depend on how many frames the drag moves.
  void OnDrag(const PointerEventData&) override {}
  void OnEndDrag(const PointerEventData&) override { Journal().push_back(gameObject().name + ".end"); }
};

// The board's own colliders (a cell under the piece) must not take the pointer: only the
// pointer-target layer does, even where a cell's collider lies in front.
TEST(PhysicsPointerTargets, ThePointerRayFindsCollidersOnThePointerTargetLayerOnly) {
  EngineFixture fixture;
  Engine& engine = fixture.engine;
  Screen screen;
  PhysicsWorld world;
  Input input{engine};
  PointerEventSystem pointers{engine};
  PhysicsPointerTargets targets{world};
  ScriptedInput script;
  for (EngineSystem* system : std::initializer_list<EngineSystem*>{&screen, &world, &input,
                                                                    &pointers}) {
    engine.AddSystem(*system);
  }
  input.AddSource(script);
  pointers.SetTargetFinder(&targets);
  pointers.targetLayers = PhysicsPointerTargets::TargetLayers();
  ASSERT_NE(pointers.targetLayers, 0u);

  SceneObject* cameraObject = engine.CreateObject("Main Camera");
  cameraObject->tag = std::string(Camera::kMainCameraTag);
  cameraObject->transform().SetPosition({0, 10, 0});
  cameraObject->transform().SetEulerAngles({90, 0, 0});  // looking down at the board
  Camera* camera = cameraObject->AddComponent<Camera>();

  SceneObject* piece = engine.CreateObject("Piece");
  piece->layer = Layers::NameToLayer(PhysicsPointerTargets::kLayerName);
  piece->AddComponent<SphereCollider>()->isTrigger = true;
  piece->AddComponent<DragNote>();
  SceneObject* cell = engine.CreateObject("Cell");
  cell->layer = Layers::NameToLayer("Cell");
  cell->transform().SetPosition({0, 2, 0});  // between the camera and the piece
  cell->AddComponent<BoxCollider>();
  // The cell listens too, so a drag that wrongly reached it would show up as "Cell.begin".
  cell->AddComponent<DragNote>();

  const glm::vec2 at(camera->WorldToScreenPoint({0, 0, 0}));
  PointerHit any;
  // With every layer bit set the ray stops at the cell, so the result below can only come from the
  // layer mask.
  ASSERT_TRUE(targets.FindTarget(camera->ScreenPointToRay(at), 0xFFFFFFFFu, any));
  ASSERT_EQ(any.object, cell) << "the cell is in the way on all layers";
  // Down in frame 0, about 67 pixels a frame in frames 1 to 3, up in frame 4; six frames cover it
  // all.
  script.Drag(0, at, at + glm::vec2(0, 200), 3);
  fixture.Frames(6);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Piece.begin", "Piece.end"}));

  // These systems are locals declared after the fixture, so they are destroyed before its engine
  // and must leave it first.
  for (EngineSystem* system : std::initializer_list<EngineSystem*>{&pointers, &input, &world,
                                                                    &screen}) {
    engine.RemoveSystem(*system);
  }
  // The collider objects go while the physics world still exists; left to the engine, they would
  // outlive it.
  engine.DestroyImmediate(piece);
  engine.DestroyImmediate(cell);
}

}  // namespace
}  // namespace sf::test
