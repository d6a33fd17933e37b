/*
 * Builds a fixed scene that shows the engine's parts side by side: platforms, posed and fallen
 * stickmen, a particle burst, a label in the world and a screen interface. Register hands Build to
 * the scene manager, and Build composes the scene from small helpers that each create one kind of
 * object. Meshes, materials and controllers belong to a single DemoContent that outlives the
 * scene, because objects hold plain pointers to them. AddCrowd adds more stickmen through the same
 * helpers.
 */
#include "app/DemoScene.h"

#include <array>
#include <deque>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerHandlers.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace stickfall {
namespace {

// What the demo's objects point at; made once and kept for the process, as assets would be.
struct DemoContent {
  sf::Mesh box = sf::Mesh::Box();
  sf::Mesh plane = sf::Mesh::Plane(200, 200);
  sf::Mesh stickman = sf::Mesh::Stickman();
  // Deques, not vectors: adding at the end leaves existing elements where they are, so the
  // pointers that Color and Pose hand out stay valid.
  std::deque<sf::Material> materials;
  std::deque<sf::AnimatorController> controllers;

  // Makes a new material on every call and doesn't search by name: asking for "Sand" twice gives
  // two. Objects share one only if the caller passes the same pointer on.
  sf::Material* Color(const char* name, sf::Color color) {
    sf::Material& material = materials.emplace_back();
    material.name = name;
    material.SetColor(color);
    return &material;
  }
  // A controller with a single state, which is also its default, so an animator given it needs no
  // parameters or transitions to reach the motion.
  const sf::AnimatorController* Pose(const std::string& motion) {
    sf::AnimatorController& controller = controllers.emplace_back();
    controller.name = motion;
    sf::AnimatorState state;
    state.name = motion;
    state.motion.name = motion;
    controller.states.push_back(state);
    controller.defaultState = motion;
    return &controller;
  }
  static DemoContent& Get() {
    static DemoContent content;
    return content;
  }
};

// Fades the image on its own object from opaque to clear. The Image has to be there already, as it
// is looked up on each update without a test for null.
class FadeIn : public sf::Component {
 public:
  void OnUpdate() override {
    auto* image = GetComponent<sf::Image>();
    _elapsed += engine().time.deltaTime();
    // The alpha falls evenly: 1 at the start, 0.5 after half of kFadeSeconds. The maximum holds it
    // at 0 from then on, as the time keeps adding up.
    image->color.a = std::max(0.0f, 1.0f - _elapsed / DemoScene::kFadeSeconds);
  }

 private:
  float _elapsed = 0;
};

// Switches its image between two colours on each click. The first click turns it green, the second
// brings back the amber that BuildInterface gave it.
class DemoButton : public sf::Component, public sf::IPointerClickHandler {
 public:
  void OnPointerClick(const sf::PointerEventData&) override {
    auto* image = GetComponent<sf::Image>();
    _pressed = !_pressed;
    image->color = _pressed ? glm::vec4(0.3f, 0.8f, 0.4f, 1) : glm::vec4(1.0f, 0.72f, 0.1f, 1);
    sf::Log::Info("Demo: the button was pressed");
  }

 private:
  bool _pressed = false;
};

// The order matters: index b here goes with bind pose b of the stickman mesh and with angle b in
// MakeRagdoll. The names are also how MakeRagdoll finds the bones again.
constexpr std::array<const char*, sf::Mesh::kBoneCount> kBones = {
    "Head", "Torso", "LeftArm", "RightArm", "LeftLeg", "RightLeg"};

// The position is relative to the parent; with a null parent the object stands at the top of the
// scene.
sf::SceneObject* Make(const std::string& name, sf::Transform* parent, glm::vec3 position) {
  sf::SceneObject* object = sf::Engine::Get().CreateObject(name, parent);
  object->transform().SetLocalPosition(position);
  return object;
}

void MakeBox(const std::string& name, glm::vec3 position, glm::vec3 size, sf::Material* material) {
  sf::SceneObject* object = Make(name, nullptr, position);
  object->transform().SetLocalScale(size);
  object->AddComponent<sf::MeshFilter>()->sharedMesh = &DemoContent::Get().box;
  object->AddComponent<sf::MeshRenderer>()->SetSharedMaterial(material);
}

// A stickman rig: the root carries the animator, a child the skinned mesh, and one child per
// bone sits at its joint. Without a motion it is a ragdoll, its bones left as `tumble` puts them.
sf::SceneObject* MakeStickman(const std::string& name, glm::vec3 position, float yaw,
                              sf::Material* material, const char* motion) {
  DemoContent& content = DemoContent::Get();
  sf::SceneObject* root = Make(name, nullptr, position);
  root->transform().SetLocalEulerAngles({0, yaw, 0});
  // Without an animator nothing here drives the bones, so the places MakeRagdoll gives them aren't
  // overwritten by a motion.
  if (motion != nullptr) root->AddComponent<sf::Animator>()->controller = content.Pose(motion);
  sf::SceneObject* body = Make("Body", &root->transform(), {});
  auto* skin = body->AddComponent<sf::SkinnedMeshRenderer>();
  skin->sharedMesh = &content.stickman;
  skin->SetSharedMaterial(material);
  for (size_t b = 0; b < kBones.size(); ++b) {
    // A bind pose maps mesh space to bone space, so for an unrotated bone its last column is the
    // joint's position negated. A joint at height 1.5 has -1.5 there, and the minus sign brings
    // back 1.5.
    const glm::vec3 joint = -glm::vec3(content.stickman.bindPoses[b][3]);
    // Appended in the order of kBones, so that entry b of the skin's bones matches bind pose b.
    skin->bones.emplace_back(Make(kBones[b], &root->transform(), joint));
  }
  return root;
}

void MakeRagdoll(glm::vec3 position, sf::Material* material) {
  sf::SceneObject* root = MakeStickman("Ragdoll", position, 30, material, nullptr);
  // Fallen on its side, limbs thrown about, as the physics would leave it.
  sf::Transform& t = root->transform();
  // A turn of 80 degrees about z tips the upright figure over almost flat, towards its own
  // negative x.
  const glm::quat side = glm::angleAxis(glm::radians(80.0f), glm::vec3(0, 0, 1));
  // Degrees of extra turn for each bone, in the order of kBones: the head 20, the torso none, the
  // left arm -70.
  const float angles[] = {20, 0, -70, 40, -35, 25};
  for (size_t b = 0; b < sf::Mesh::kBoneCount; ++b) {
    sf::Transform& bone = *t.Find(kBones[b]);
    // The joint is swung about the root's origin, then moved back and lifted off the ground. One
    // at (0, 1, 0) swings to about (-0.98, 0.17, 0) and ends near (-0.08, 0.29, 0).
    bone.SetLocalPosition(side * bone.localPosition() + glm::vec3(0.9f, 0.12f, 0));
    // The right-hand turn applies first: the limb bends about its own x axis, and then the whole
    // figure's tilt is added.
    bone.SetLocalRotation(side * glm::angleAxis(glm::radians(angles[b]), glm::vec3(1, 0, 0)));
  }
}

// The anchors are fractions of the parent and the offsets are distances from them. Equal anchors
// give a fixed size, as for the play button: -210 to 210 and 110 to 270 make it 420 by 160.
// Anchors of 0 and 1 stretch the element with its parent.
sf::RectTransform* MakeElement(const std::string& name, sf::Transform& parent, glm::vec2 anchorMin,
                               glm::vec2 anchorMax, glm::vec2 offsetMin, glm::vec2 offsetMax) {
  sf::SceneObject* object = sf::Engine::Get().CreateObject(name, &parent);
  auto* rect = object->AddComponent<sf::RectTransform>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->offsetMin = offsetMin;
  rect->offsetMax = offsetMax;
  return rect;
}

sf::Image* AddImage(sf::RectTransform& rect, glm::vec4 color) {
  auto* image = rect.gameObject().AddComponent<sf::Image>();
  image->color = color;
  return image;
}

sf::Text* AddText(sf::RectTransform& rect, const char* words, int size, glm::vec4 color) {
  auto* text = rect.gameObject().AddComponent<sf::Text>();
  text->text = words;
  text->fontSize = size;
  text->color = color;
  text->alignment = sf::TextAnchor::MiddleCenter;
  // Words are drawn over other elements, so they leave the pointer to what lies beneath, as the
  // label on the play button does.
  text->catchesPointer = false;
  return text;
}

// Builds a title panel at the top, a play button at the bottom and a black cover over everything.
// Only the button's image is left able to catch the pointer.
void BuildInterface() {
  sf::SceneObject* canvasObject = sf::Engine::Get().CreateObject("Canvas");
  canvasObject->AddComponent<sf::Canvas>();
  auto* scaler = canvasObject->AddComponent<sf::CanvasScaler>();
  // Sizes below are in units of a 720 by 1280 portrait screen; the factor 0.5 weighs width and
  // height equally when the real screen has other proportions.
  scaler->uiScaleMode = sf::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {720, 1280};
  scaler->matchWidthOrHeight = 0.5f;
  sf::Transform& canvas = canvasObject->transform();

  sf::RectTransform* panel = MakeElement("Panel", canvas, {0, 1}, {1, 1}, {30, -250}, {-30, -30});
  AddImage(*panel, {0.08f, 0.1f, 0.2f, 0.82f})->catchesPointer = false;
  sf::RectTransform* title =
      MakeElement("Title", panel->transform(), {0, 1}, {1, 1}, {10, -110}, {-10, -10});
  AddText(*title, "STICKFALL", 84, {1, 1, 1, 1});
  auto* outline = title->gameObject().AddComponent<sf::Outline>();
  outline->effectDistance = {3, -3};
  outline->effectColor = {0.9f, 0.25f, 0.2f, 1};
  sf::RectTransform* bar = MakeElement("Bar", panel->transform(), {0, 0}, {1, 0}, {40, 80}, {-40, 120});
  AddImage(*bar, {0.25f, 0.26f, 0.32f, 1})->catchesPointer = false;
  sf::RectTransform* fill = MakeElement("Fill", bar->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  sf::Image* fillImage = AddImage(*fill, {0.3f, 0.85f, 0.35f, 1});
  fillImage->type = sf::ImageType::Filled;
  // A fixed value that agrees with the "65%" in the level text below; nothing links the two.
  fillImage->fillAmount = 0.65f;
  fillImage->catchesPointer = false;
  sf::RectTransform* level = MakeElement("Level", panel->transform(), {0, 0}, {1, 0}, {40, 20}, {-40, 72});
  AddText(*level, "Level 3 \xE2\x80\xA2 65%", 40, {0.85f, 0.9f, 1, 1});

  sf::RectTransform* button =
      MakeElement("PlayButton", canvas, {0.5f, 0}, {0.5f, 0}, {-210, 110}, {210, 270});
  AddImage(*button, {1.0f, 0.72f, 0.1f, 1});
  button->gameObject().AddComponent<DemoButton>();
  sf::RectTransform* label =
      MakeElement("Label", button->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  AddText(*label, "PLAY", 96, {0.2f, 0.1f, 0.02f, 1});
  auto* shadow = label->gameObject().AddComponent<sf::Shadow>();
  shadow->effectDistance = {4, -4};
  shadow->effectColor = {1, 1, 1, 0.6f};

  sf::RectTransform* fade = MakeElement("Fade", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // The cover stays in place after it has faded, so it must not catch the pointer or the button
  // under it would get no clicks.
  AddImage(*fade, {0, 0, 0, 1})->catchesPointer = false;
  fade->gameObject().AddComponent<FadeIn>();
}

// Places a small canvas in the world instead of on the screen.
void BuildWorldLabel(glm::vec3 position) {
  sf::SceneObject* object = Make("Floating number", nullptr, position);
  object->AddComponent<sf::Canvas>()->renderMode = sf::RenderMode::WorldSpace;
  // One canvas unit becomes a hundredth of a world unit, so the 200 by 110 canvas below measures 2
  // by 1.1 in the world.
  object->transform().SetLocalScale(glm::vec3(0.01f));
  // Nothing here adds a RectTransform to this object; it comes with the Canvas, which therefore
  // has to be added first.
  object->GetComponent<sf::RectTransform>()->SetSizeDelta({200, 110});
  sf::RectTransform* rect = MakeElement("Number", object->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  AddText(*rect, "+10", 80, {1, 0.9f, 0.2f, 1});
  auto* outline = rect->gameObject().AddComponent<sf::Outline>();
  outline->effectDistance = {3, -3};
  outline->effectColor = {0.3f, 0.15f, 0, 1};
}

// Fills the scene when it is loaded. New objects go through the engine, so the scene argument
// isn't needed.
void Build(sf::Scene&) {
  DemoContent& content = DemoContent::Get();
  sf::SceneObject* cameraObject = Make("Main Camera", nullptr, {0, 7.5f, -9});
  cameraObject->tag = sf::Camera::kMainCameraTag;
  cameraObject->transform().LookAt({0, 0.5f, 7});
  auto* camera = cameraObject->AddComponent<sf::Camera>();
  camera->backgroundColor = {0.55f, 0.78f, 0.95f, 1};

  MakeBox("Sea", {0, -2.5f, 40}, {200, 1, 200}, content.Color("Sea", {0.18f, 0.45f, 0.72f}));
  // Centred at -0.5 and 1 high, each platform has its top at height 0, where the stickmen stand.
  // In depth the three cover -3 to 13, 15 to 31 and 33 to 49, which leaves gaps of 2 over the sea.
  MakeBox(std::string(DemoScene::kGround), {0, -0.5f, 5}, {11, 1, 16},
          content.Color("Sand", {0.95f, 0.82f, 0.55f}));
  MakeBox("Ground 2", {0, -0.5f, 23}, {11, 1, 16}, content.Color("Grass", {0.45f, 0.75f, 0.4f}));
  MakeBox("Ground 3", {0, -0.5f, 41}, {11, 1, 16}, content.Color("Sand", {0.95f, 0.82f, 0.55f}));
  MakeBox("Crate", {-3.8f, 0.5f, 13}, {1, 1, 1}, content.Color("Crate", {0.6f, 0.4f, 0.2f}));

  // Made once here and shared by the figures below, so changing one of these materials recolours
  // all that use it.
  sf::Material* enemy = content.Color("Enemy", {0.9f, 0.18f, 0.2f});
  sf::Material* player = content.Color("Player", {0.15f, 0.4f, 0.95f});
  sf::Material* grey = content.Color("Grey", {0.55f, 0.55f, 0.58f});
  // Facing the camera (yaw 180), so the poses read from the front.
  MakeStickman(std::string(DemoScene::kIdleStickman), {-3.3f, 0, 1.5f}, 180, enemy, "idle");
  MakeStickman("Stickman run", {-1.1f, 0, 1.5f}, 180, enemy, "run");
  MakeStickman("Stickman aim", {1.1f, 0, 1.5f}, 60, player, "aim");
  MakeStickman("Stickman jump", {3.3f, 0, 1.5f}, 180, enemy, "jump");
  MakeStickman("Stickman limp", {-3.3f, 0, 6}, 180, enemy, "limp");
  MakeStickman("Stickman down", {-1.1f, 0, 6}, 150, enemy, "down");
  MakeStickman("Stickman dead", {1.4f, 0, 6}, 100, grey, "dead");
  MakeRagdoll({3.0f, 0, 6}, grey);

  sf::SceneObject* burst = Make("Burst", nullptr, {0, 0.3f, 11});
  // Turns the object's forward axis, +z, to point straight up.
  burst->transform().SetLocalEulerAngles({-90, 0, 0});
  auto* particles = burst->AddComponent<sf::ParticleSystem>();
  // A burst of 60 plus 20 a second over a lifetime of 1.1 seconds comes to about 82 live
  // particles, well within the 256 allowed.
  particles->maxParticles = 256;
  particles->looping = true;
  particles->duration = 1.2f;
  particles->burstCount = 60;
  particles->emissionRate = 20;
  particles->startSpeed = 6;
  particles->startLifetime = 1.1f;
  particles->startSize = 0.6f;
  particles->endSizeFactor = 0.3f;
  particles->startColor = {1, 0.85f, 0.2f, 1};
  particles->endColor = {1, 0.3f, 0.1f, 0.2f};
  particles->gravityModifier = 0.8f;
  particles->coneAngle = 35;
  particles->OnEdited();  // the pool for the new size
  particles->Play();

  // Above the running stickman, which stands at the same x and z.
  BuildWorldLabel({-1.1f, 2.6f, 1.5f});
  BuildInterface();
}

}  // namespace

// Adds `count` more figures to what is already there; zero or less adds none. The two materials
// are made once per call and shared by that call's whole crowd.
void DemoScene::AddCrowd(int count) {
  DemoContent& content = DemoContent::Get();
  sf::Material* enemy = content.Color("Enemy", {0.9f, 0.18f, 0.2f});
  sf::Material* grey = content.Color("Grey", {0.55f, 0.55f, 0.58f});
  static constexpr const char* kLivePoses[] = {"idle", "aim", "jump", "limp", "down", "dead"};
  // Figure 23, for example, is in column 3 of row 2, at x -1.5 and z 2.6.
  for (int i = 0; i < count; ++i) {
    // A grid over the three platforms, 10 across; every second figure runs, every fourth lies
    // as a ragdoll, the rest cycle through the other poses.
    const glm::vec3 position(-4.5f + static_cast<float>(i % 10), 0, 1.0f + 0.8f * static_cast<float>(i / 10));
    // Steps of 37 degrees, wrapped at 360, make neighbours face different ways: figure 1 has 37,
    // figure 10 has 10. Only the figures in the last branch use it.
    const float yaw = static_cast<float>((i * 37) % 360);
    const std::string name = "Crowd " + std::to_string(i);
    // Tested first, though 3, 7 and 11 are odd and wouldn't run anyway: what reaches the last
    // branch is then only 1, 5, 9 and so on. Ragdolls take the name MakeRagdoll gives them, so no
    // object is called "Crowd 3".
    if (i % 4 == 3) {
      MakeRagdoll(position, grey);
    } else if (i % 2 == 0) {
      MakeStickman(name, position, 180, enemy, "run");
    } else {
      // Every fourth figure gets here, so i / 4 counts them one by one: 1 is idle, 5 aims, 9
      // jumps, and 25 starts again with idle.
      MakeStickman(name, position, yaw, enemy, kLivePoses[(i / 4) % 6]);
    }
  }
}

// Only hands over the builder under an index and a name; none of the demo's objects or content are
// made here.
void DemoScene::Register(sf::SceneManager& scenes) {
  scenes.Register(kBuildIndex, std::string(kName), Build);
}

}  // namespace stickfall
