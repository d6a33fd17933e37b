/*
 * Draws the in-game inspector with Dear ImGui and decides which SDL events the game doesn't get to
 * see. HandleEvent tracks the pointer and who owns a mouse press; Draw hands both to ImGui, builds
 * the windows, renders them and keeps their rectangles in _windows, against which the next events
 * are tested. Widgets edit a JSON copy of a value, and a change goes back through InspectorModel,
 * or through AssignSaveField for the save record. SetOpen switches allocation counting on and off
 * and unhooks the ray log on closing, so Draw can run each frame, open or closed.
 */
#include "app/inspector/InspectorOverlay.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>

#include "app/SaveFields.h"
#include "app/inspector/AllocationCount.h"
#include "app/inspector/PhysicsStepClock.h"
#include "app/window/ScreenViewport.h"
#include "engine/assets/AssetWatcher.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/LayerNames.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/framework/SA.h"
#include "game/framework/SettingsData.h"

namespace stickfall {
namespace {

// Where this file is missing, the constructor takes ImGui's built-in font, scaled to the same
// size.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf";
// Big enough to read beside a 405 by 720 game; the panel still leaves the lower half to the game.
constexpr float kFontPixels = 15.0f;

// JSON has no literal for infinity, so content spells it as text. "-Infinity" gives -INFINITY;
// null, another text or any other type gives `otherwise`.
float Number(const sf::Json& value, float otherwise = 0) {
  if (value.is_number()) return value.get<float>();
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if (text == "Infinity") return INFINITY;
    if (text == "-Infinity") return -INFINITY;
  }
  return otherwise;
}

// A curve's value at `time` from its keys as content writes them (cubic Hermite between keys; an
// endless tangent holds the value until the next key).
float CurveAt(const sf::Json& keys, float time) {
  // Keeps front() and back() below off an empty array. The keys must be objects in rising time
  // order, as the search takes the first segment whose end is not before `time`.
  if (!keys.is_array() || keys.empty()) return 0;
  if (time <= Number(keys.front().value("time", sf::Json(0)))) {
    return Number(keys.front().value("value", sf::Json(0)));
  }
  // A single key has no segment, so the loop is skipped and the last line returns its value.
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const float t0 = Number(keys[i].value("time", sf::Json(0)));
    const float t1 = Number(keys[i + 1].value("time", sf::Json(0)));
    if (time > t1) continue;
    const float v0 = Number(keys[i].value("value", sf::Json(0)));
    const float v1 = Number(keys[i + 1].value("value", sf::Json(0)));
    const float out = Number(keys[i].value("outTangent", sf::Json(0)));
    const float in = Number(keys[i + 1].value("inTangent", sf::Json(0)));
    const float dt = t1 - t0;
    // An infinite tangent would turn the sum below into infinity or NaN, and dt is a divisor.
    if (dt <= 0 || !std::isfinite(out) || !std::isfinite(in)) return v0;
    // Tangents are slopes per unit of time, hence the factor dt. Keys (0, 0) and (2, 1) at time 1
    // give s = 0.5 and equal weights of 0.5 for v0 and v1: flat tangents yield 0.5, while an out
    // tangent of 1 adds 0.125 * 2 and yields 0.75.
    const float s = (time - t0) / dt;
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * v0 + (s3 - 2 * s2 + s) * dt * out + (-2 * s3 + 3 * s2) * v1 +
           (s3 - s2) * dt * in;
  }
  // Past the last key the curve holds its value, as it does before the first.
  return Number(keys.back().value("value", sf::Json(0)));
}

// Must directly follow the widget it describes, because IsItemHovered asks about the last item
// submitted. The text goes through "%s" so that a percent sign in it is not read as a format.
void Tooltip(const sf::FieldInfo* field) {
  if (field != nullptr && !field->tooltip.empty() && ImGui::IsItemHovered()) {
    ImGui::SetTooltip("%s", field->tooltip.c_str());
  }
}

// One value drawn with its kind's widget; true when the user changed it (`value` then holds
// the new value). `field` gives the Range and tooltip of a field's own value and its elements.
bool DrawValue(const char* label, const sf::ValueType& type, sf::Json& value,
               const sf::FieldInfo* field) {
  using sf::FieldKind;
  // A list hands its own `field` on to its elements, so they share its Range; a record passes each
  // member's own field instead.
  const bool ranged = field != nullptr && field->hasRange;
  bool changed = false;
  switch (type.kind) {
    case FieldKind::Bool: {
      bool on = value.is_boolean() && value.get<bool>();
      // `value` is assigned only on a change, so a value of an unexpected type is shown as off but
      // stays as it was.
      if ((changed = ImGui::Checkbox(label, &on))) value = on;
      break;
    }
    case FieldKind::Int: {
      int number = value.is_number_integer() ? value.get<int>() : 0;
      changed = ranged ? ImGui::SliderInt(label, &number, static_cast<int>(field->min),
                                          static_cast<int>(field->max))
                       : ImGui::DragInt(label, &number, 0.2f);
      if (changed) value = number;
      break;
    }
    case FieldKind::Float: {
      float number = Number(value);
      // Without a Range the drag speed grows with the number: 200 moves by 1 per pixel, while
      // anything up to 1 moves by 0.005. The two zeros mean no limits.
      changed = ranged ? ImGui::SliderFloat(label, &number, field->min, field->max, "%.3f")
                       : ImGui::DragFloat(label, &number,
                                          0.005f * std::max(1.0f, std::fabs(number)), 0, 0,
                                          "%.3f");
      if (changed) value = number;
      break;
    }
    case FieldKind::Text: {
      std::string text = value.is_string() ? value.get<std::string>() : std::string();
      ImGui::InputText(label, &text);
      // Reports the change when the box is left after an edit, not at each key. While the box is
      // active ImGui shows its own buffer, so rebuilding `text` from `value` each frame does not
      // undo the typing.
      if ((changed = ImGui::IsItemDeactivatedAfterEdit())) value = text;
      break;
    }
    case FieldKind::Enum: {
      // A value without a name is shown as its JSON text, for example 7 as "7".
      const std::string current = value.is_string() ? value.get<std::string>() : value.dump();
      if (ImGui::BeginCombo(label, current.c_str())) {
        for (const std::string& name : type.enumNames) {
          // Picking the name already set is no change, so no edit is recorded for it.
          if (ImGui::Selectable(name.c_str(), name == current) && name != current) {
            value = name;
            changed = true;
          }
        }
        ImGui::EndCombo();
      }
      break;
    }
    case FieldKind::Vector: {
      float numbers[4] = {0, 0, 0, 0};
      // Handles two to four numbers. Anything shorter, or not an array, draws no widget and
      // reports no change.
      const int count = value.is_array() ? std::min<int>(4, static_cast<int>(value.size())) : 0;
      for (int i = 0; i < count; ++i) numbers[i] = Number(value[i]);
      if (count >= 2) {
        changed = ranged ? ImGui::SliderScalarN(label, ImGuiDataType_Float, numbers, count,
                                                &field->min, &field->max, "%.3f")
                         : ImGui::DragScalarN(label, ImGuiDataType_Float, numbers, count, 0.01f,
                                              nullptr, nullptr, "%.3f");
      }
      if (changed) {
        for (int i = 0; i < count; ++i) value[i] = numbers[i];
      }
      break;
    }
    case FieldKind::Color: {
      // value() throws on anything but an object. Missing colour channels read as 0 and a missing
      // alpha as 1, so the colour stays opaque.
      if (!value.is_object()) break;
      float rgba[4] = {Number(value.value("r", sf::Json(0))), Number(value.value("g", sf::Json(0))),
                       Number(value.value("b", sf::Json(0))), Number(value.value("a", sf::Json(1)))};
      if ((changed = ImGui::ColorEdit4(label, rgba, ImGuiColorEditFlags_Float))) {
        value = sf::Json{{"r", rgba[0]}, {"g", rgba[1]}, {"b", rgba[2]}, {"a", rgba[3]}};
      }
      break;
    }
    case FieldKind::Rotation: {
      if (!value.is_array() || value.size() != 4) break;
      // Content stores x, y, z, w, but the glm constructor takes w first.
      const glm::quat q(Number(value[3]), Number(value[0]), Number(value[1]), Number(value[2]));
      glm::vec3 euler = sf::Math::EulerAngles(q);
      if ((changed = ImGui::DragFloat3(label, &euler.x, 0.5f, 0, 0, "%.1f"))) {
        // A changed rotation comes back as three Euler angles in place of the four quaternion
        // numbers it was read from.
        value = sf::Json::array({euler.x, euler.y, euler.z});
      }
      break;
    }
    case FieldKind::LayerMask: {
      if (!value.is_array()) break;
      std::string preview;
      for (const sf::Json& name : value) preview += (preview.empty() ? "" : ", ") + name.get<std::string>();
      if (ImGui::BeginCombo(label, preview.empty() ? "(none)" : preview.c_str())) {
        for (int layer = 0; layer < sf::LayerNames::kCount; ++layer) {
          const std::string name = sf::LayerNames::ToName(layer);
          if (name.empty()) continue;
          bool on = std::find(value.begin(), value.end(), sf::Json(name)) != value.end();
          if (ImGui::Checkbox(name.c_str(), &on)) {
            // Rebuilds the whole mask in layer order, so the result does not depend on the order
            // of clicks. The clicked layer takes its new state from `on`, the others keep what
            // `value` says; a name that belongs to no layer drops out. With A on layer 3 and B on
            // layer 5, ticking A in ["B"] gives ["A", "B"].
            sf::Json next = sf::Json::array();
            for (int each = 0; each < sf::LayerNames::kCount; ++each) {
              const std::string other = sf::LayerNames::ToName(each);
              if (other.empty()) continue;
              const bool was = std::find(value.begin(), value.end(), sf::Json(other)) != value.end();
              if (each == layer ? on : was) next.push_back(other);
            }
            value = next;
            changed = true;
          }
        }
        ImGui::EndCombo();
      }
      break;
    }
    case FieldKind::Curve: {
      // A curve is only plotted here: `changed` stays false and `value` is left alone.
      const sf::Json keys = value.is_object() ? value.value("keys", sf::Json::array()) : sf::Json::array();
      float samples[48];
      const float start = keys.empty() ? 0 : Number(keys.front().value("time", sf::Json(0)));
      const float end = keys.empty() ? 1 : Number(keys.back().value("time", sf::Json(1)));
      for (int i = 0; i < 48; ++i) {
        // Dividing by 47 puts the first of the 48 samples on the first key and the last on the
        // last key. Without keys the range is 0 to 1 and the plot is a flat 0.
        samples[i] = CurveAt(keys, start + (end - start) * static_cast<float>(i) / 47.0f);
      }
      const std::string overlay = std::to_string(keys.size()) + " keys";
      // FLT_MAX for both limits lets ImGui fit the vertical scale to the samples.
      ImGui::PlotLines(label, samples, 48, 0, overlay.c_str(), FLT_MAX, FLT_MAX, ImVec2(0, 48));
      break;
    }
    case FieldKind::List: {
      const size_t count = value.is_array() ? value.size() : 0;
      if (type.element == nullptr) break;
      // The label is the ID and the text with the count is separate, so an open list stays open
      // when its count changes.
      if (ImGui::TreeNode(label, "%s [%zu]", label, count)) {
        for (size_t i = 0; i < count; ++i) {
          ImGui::PushID(static_cast<int>(i));
          const std::string name = std::to_string(i);
          // One changed element marks the whole list as changed, and the caller then writes the
          // full array. Elements can't be added or removed here.
          if (DrawValue(name.c_str(), *type.element, value[i], field)) changed = true;
          ImGui::PopID();
        }
        ImGui::TreePop();
      }
      break;
    }
    case FieldKind::Record: {
      if (type.record == nullptr || !value.is_object()) break;
      if (ImGui::TreeNode(label)) {
        for (const sf::FieldInfo& member : type.record()->fields) {
          // Members absent from the JSON get no widget, which also keeps operator[] below from
          // adding them as null.
          if (!value.contains(member.name)) continue;
          // HideUnless inside a group: its truth field is a member of the same group.
          if (!member.hideUnless.empty() && value.contains(member.hideUnless) &&
              value[member.hideUnless].is_boolean() &&
              value[member.hideUnless].get<bool>() != member.hideUnlessValue) {
            continue;
          }
          ImGui::PushID(member.name.c_str());
          // The member edits its place inside `value`, so the other members travel along unchanged
          // when the whole record is written.
          if (DrawValue(member.name.c_str(), *member.type, value[member.name], &member)) {
            changed = true;
          }
          Tooltip(&member);
          ImGui::PopID();
        }
        ImGui::TreePop();
      }
      break;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
    case FieldKind::AssetRef: {
      const std::string shown = value.is_string() ? value.get<std::string>() : "(none)";
      ImGui::LabelText(label, "%s", shown.c_str());
      break;
    }
    case FieldKind::Event:
      ImGui::LabelText(label, "%s", "(bound in content)");
      break;
  }
  return changed;
}

// Steps round the colour circle so that neighbouring layers differ clearly: layer 0 has hue 0.35,
// layer 1 has 0.487, and layer 5 wraps from 1.035 to 0.035. The layer checkboxes use the same
// colours as the lines, so they serve as the legend.
ImU32 LayerColour(int layer) {
  const float hue = std::fmod(static_cast<float>(layer) * 0.137f + 0.35f, 1.0f);
  float r, g, b;
  ImGui::ColorConvertHSVtoRGB(hue, 0.7f, 1.0f, r, g, b);
  return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, 0.9f));
}

}  // namespace

// Needs the window's OpenGL context to exist and be current, as the renderer backend is set up
// here with GLSL 330 shaders. The ImGui context comes first because everything after it works on
// that context. `open` passes through SetOpen, so Allowed can still refuse it.
InspectorOverlay::InspectorOverlay(sf::Engine& engine, SDL_Window* window, void* glContext,
                                   bool open)
    : _engine(engine), _model(engine) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the game
  if (std::filesystem::exists(kFont)) {
    io.Fonts->AddFontFromFileTTF(kFont, kFontPixels);
  } else {
    io.Fonts->AddFontDefault();
    // The built-in font is 13 pixels high, so this scales it by 15 / 13, about 1.15.
    io.FontGlobalScale = kFontPixels / 13.0f;
  }
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 4;
  style.FramePadding = ImVec2(4, 2);
  style.ItemSpacing = ImVec2(6, 3);
  style.IndentSpacing = 12;
  style.Colors[ImGuiCol_WindowBg].w = 0.86f;
  ImGui_ImplSDL2_InitForOpenGL(window, glContext);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  SetOpen(open);
}

InspectorOverlay::~InspectorOverlay() {
  // The world holds a pointer to the member _rays, which is about to go. It is cleared only if it
  // is ours, so a log set by someone else stays.
  if (auto* world = _engine.FindSystem<sf::PhysicsWorld>(); world != nullptr && world->rayLog == &_rays) {
    world->rayLog = nullptr;
  }
  AllocationCount::counting = false;
  _physicsClock.reset();
  // The backends keep their state through the ImGui context, so they shut down before it is
  // destroyed.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

// Without settings the overlay is allowed; with them, only the release build type refuses it.
// SetOpen asks at each call, so the answer may change while the game runs.
bool InspectorOverlay::Allowed() {
  return SA::Settings == nullptr ||
         SA::Settings->releaseSettings.buildType != BuildType::release;
}

// A refused open runs the same path as a close. The first successful open creates the line buffer
// and, if there is a physics world, the step clock; both survive later closes. DrawPhysics uses
// _lines without a check, relying on _open being true only after this has run.
void InspectorOverlay::SetOpen(bool open) {
  _open = open && Allowed();
  if (_open && !_started) {
    _started = true;
    _lines = std::make_unique<sf::PhysicsDebugLines>();
    if (auto* world = _engine.FindSystem<sf::PhysicsWorld>()) {
      _physicsClock = std::make_unique<PhysicsStepClock>(_engine, *world);
    }
  }
  AllocationCount::counting = _open;
  // Fresh baselines, so that what happened before the switch is not charged to the next sample.
  _lastAllocations = AllocationCount::count.load();
  _lastBulletAllocations = sf::PhysicsWorld::BulletAllocations();
  if (!_open) {
    // Old rectangles would claim clicks after reopening, before the first Draw. The pause is
    // lifted too, since its checkbox is out of reach while the overlay is closed.
    _windows.clear();
    _paused = false;
    if (auto* world = _engine.FindSystem<sf::PhysicsWorld>(); world != nullptr && world->rayLog == &_rays) {
      world->rayLog = nullptr;
    }
  }
}

// Hands out a request once and clears it. Two clicks before the next call still give a single
// step.
bool InspectorOverlay::TakeStepRequest() {
  const bool step = _stepRequested;
  _stepRequested = false;
  return step;
}

// Tests against the rectangles of the last Draw. The left and top edges count as inside, the right
// and bottom ones do not.
bool InspectorOverlay::Over(glm::vec2 point) const {
  for (const Rect& rect : _windows) {
    if (point.x >= rect.min.x && point.x < rect.max.x && point.y >= rect.min.y &&
        point.y < rect.max.y) {
      return true;
    }
  }
  return false;
}

// Returns true when the overlay keeps the event and the game must not see it. A press belongs to
// whichever side it began on until its release: a drag started in the game and moved over the
// panel still sends its motion and release to the game.
bool InspectorOverlay::HandleEvent(const SDL_Event& event) {
  if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && event.key.keysym.sym == SDLK_F1) {
    // Key repeats are ignored, so holding F1 toggles once. The release is kept as well, so the
    // game does not see half a key press.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) SetOpen(!_open);
    return true;
  }
  const bool button = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
  if (button || event.type == SDL_MOUSEMOTION) {
    // Tracked while closed too, so the first Draw after opening has the right pointer position.
    _mouse = button ? glm::vec2(event.button.x, event.button.y)
                    : glm::vec2(event.motion.x, event.motion.y);
  }
  if (!_open) {
    // Closed with a press still held: its release was the overlay's too.
    if (event.type == SDL_MOUSEBUTTONUP && _overlayHolds) {
      _overlayHolds = false;
      return true;
    }
    // Remembers a press made while closed, so opening the overlay in the middle of a drag leaves
    // that drag with the game.
    if (event.type == SDL_MOUSEBUTTONDOWN) _gameHolds = true;
    if (event.type == SDL_MOUSEBUTTONUP) _gameHolds = false;
    return false;
  }
  // While open, ImGui gets the game's events as well; Draw later overrides the pointer and the
  // left button with the state kept here.
  ImGui_ImplSDL2_ProcessEvent(&event);
  switch (event.type) {
    case SDL_MOUSEMOTION:
      return _overlayHolds || (!_gameHolds && Over(_mouse));
    case SDL_MOUSEBUTTONDOWN:
      if (_gameHolds) return false;  // another button of a press the game holds
      if (_overlayHolds || Over(_mouse)) {
        _overlayHolds = true;
        // A press and its release can both arrive between two Draws, when _overlayHolds is already
        // false again. This flag still shows ImGui one frame with the button down.
        _pressedThisFrame = true;
        return true;
      }
      _gameHolds = true;
      return false;
    case SDL_MOUSEBUTTONUP:
      if (_overlayHolds) {
        _overlayHolds = false;
        return true;
      }
      _gameHolds = false;
      return false;
    case SDL_MOUSEWHEEL:
      // The wheel goes by the pointer's place alone, whoever holds a press.
      return Over(_mouse);
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Keys stay with the game until a widget wants the keyboard, such as a text box being
      // edited. ImGui works this out in NewFrame, so the answer dates from the last Draw.
      return ImGui::GetIO().WantCaptureKeyboard;
    default:
      return false;
  }
}

// Runs while closed as well: the samples and a waiting _selectPath are handled before the check of
// _open. The counters are read first, before any drawing of its own can allocate.
void InspectorOverlay::Draw(const ScreenViewport& viewport, double frameSeconds) {
  // The views keep counting while closed only what costs nothing: the times.
  const double physicsSeconds = _physicsClock ? _physicsClock->TakeFrameSeconds() : 0;
  const uint64_t allocations = AllocationCount::count.load();
  const uint64_t bullet = sf::PhysicsWorld::BulletAllocations();
  _frameMs[_historyNext] = static_cast<float>(frameSeconds * 1000.0);
  _physicsMs[_historyNext] = static_cast<float>(physicsSeconds * 1000.0);
  // The game's frame since the overlay last drew, not the overlay's own drawing.
  _allocations[_historyNext] =
      static_cast<float>((allocations - _lastAllocations) + (bullet - _lastBulletAllocations));
  _lastAllocations = allocations;
  _lastBulletAllocations = bullet;
  // The history is a ring: after this step _historyNext is the oldest sample, which the next Draw
  // overwrites and the plots start from.
  _historyNext = (_historyNext + 1) % kHistory;
  // The path is kept and tried again each frame until the active scene has such an object. _reveal
  // then makes the tree open down to it and scroll there.
  if (!_selectPath.empty()) {
    if (sf::SceneObject* found = _engine.scenes.activeScene().Find(_selectPath)) {
      _model.Select(found);
      _selectPath.clear();
      _reveal = true;
    }
  }
  if (!_open) return;

  auto* world = _engine.FindSystem<sf::PhysicsWorld>();
  // Set again on each open Draw, so it follows the "ray casts" checkbox from the next frame on.
  if (world != nullptr) world->rayLog = _drawRays ? &_rays : nullptr;

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The pointer as the events said, whatever the window system's own state (the offscreen
  // driver has none), and a press only when the overlay took it.
  ImGuiIO& io = ImGui::GetIO();
  // These must be set after the SDL backend's new frame, which handles the mouse itself, and
  // before ImGui::NewFrame, which reads them.
  io.MousePos = ImVec2(_mouse.x, _mouse.y);
  io.MouseDown[0] = _overlayHolds || _pressedThisFrame;
  _pressedThisFrame = false;
  ImGui::NewFrame();

  DrawPhysics(viewport);
  const ImVec2 display = io.DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(4, 4), ImGuiCond_FirstUseEver);
  // On a display of 405 by 720 this gives 397 by about 403. It is only the starting size: the user
  // may change it, and with no ini file the next run starts from here again.
  ImGui::SetNextWindowSize(ImVec2(std::min(display.x - 8, 420.0f), display.y * 0.56f),
                           ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Inspector (F1)")) {
    // Widgets take the width but leave the labels (field names) room on their right.
    ImGui::PushItemWidth(-ImGui::GetFontSize() * 8.5f);
    if (ImGui::BeginTabBar("tabs")) {
      if (ImGui::BeginTabItem("Scene")) {
        DrawSceneTab();
        ImGui::EndTabItem();
      }
      if (ImGui::BeginTabItem("Views")) {
        DrawViewsTab();
        ImGui::EndTabItem();
      }
      if (ImGui::BeginTabItem("Save record")) {
        DrawSaveTab();
        ImGui::EndTabItem();
      }
      ImGui::EndTabBar();
    }
    ImGui::PopItemWidth();
  }
  // End belongs to Begin even when that returned false for a collapsed window, unlike the tab and
  // tree calls, which are ended only when they returned true.
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

  // Second reading of the counters: what the drawing above allocated lies between the two and
  // enters no sample. With 1000 at the start of Draw, 1200 here and 1250 at the next Draw, the
  // sample is 50.
  _lastAllocations = AllocationCount::count.load();
  _lastBulletAllocations = sf::PhysicsWorld::BulletAllocations();
  // Where the pointer belongs to the overlay until the next frame: its windows and popups (not
  // tooltips, which follow the pointer).
  _windows.clear();
  // Walks ImGui's internal window list because an open combo list can reach outside the panel.
  // Windows not in use stay in that list, hence the test for Active; child windows are skipped as
  // parts of their parent.
  for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
    if (!window->Active || window->Hidden) continue;
    if ((window->Flags & (ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_Tooltip)) != 0) continue;
    const ImRect rect = window->Rect();
    _windows.push_back({{rect.Min.x, rect.Min.y}, {rect.Max.x, rect.Max.y}});
  }
}

// The tree is drawn first, so a click in it already decides what the lower part shows in the same
// frame.
void InspectorOverlay::DrawSceneTab() {
  const float treeHeight = ImGui::GetContentRegionAvail().y * 0.38f;
  if (ImGui::BeginChild("tree", ImVec2(0, treeHeight), true)) {
    for (sf::SceneObject* root : _model.Roots()) DrawTree(*root);
  }
  ImGui::EndChild();
  if (ImGui::BeginChild("selected", ImVec2(0, 0), false)) {
    ImGui::PushItemWidth(-ImGui::GetFontSize() * 8.5f);  // a child keeps its own item width
    DrawSelected();
    ImGui::PopItemWidth();
  }
  ImGui::EndChild();
}

// Draws one row and calls itself for the children if the row is open. During a reveal it forces
// the ancestors of the selected object open, since its row must be drawn before it can be scrolled
// to; _reveal is cleared there.
void InspectorOverlay::DrawTree(sf::SceneObject& object) {
  const auto& children = object.transform().children();
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  sf::SceneObject* selected = _model.selected();
  if (selected == &object) flags |= ImGuiTreeNodeFlags_Selected;
  if (_reveal && selected != nullptr && selected != &object &&
      selected->transform().IsChildOf(object.transform())) {
    ImGui::SetNextItemOpen(true);
  }
  if (!object.activeInHierarchy()) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
  }
  std::string label = object.name.empty() ? std::string("(no name)") : object.name;
  // Layer 0 and the tag "Untagged" are left out as the plain case. An object "Ball" on a layer
  // named "Props" with the tag "Toy" reads "Ball  [Props]  #Toy".
  if (object.layer != 0) label += "  [" + sf::LayerNames::ToName(object.layer) + "]";
  if (object.tag != "Untagged") label += "  #" + object.tag;
  // The object's address is the ID, so siblings with the same name keep separate open states.
  const bool opened = ImGui::TreeNodeEx(&object, flags, "%s", label.c_str());
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  // A click on the arrow only opens or closes the row; it does not select.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) _model.Select(&object);
  if (_reveal && selected == &object) {
    ImGui::SetScrollHereY(0.3f);
    _reveal = false;
  }
  // A leaf counts as open too, so it passes on to TreePop.
  if (!opened) return;
  // Children may be destroyed by the game between frames, never during this walk.
  for (sf::Transform* child : children) DrawTree(child->gameObject());
  ImGui::TreePop();
}

void InspectorOverlay::DrawSelected() {
  const size_t edits = _model.editCount();
  ImGui::BeginDisabled(edits == 0);
  const std::string save = "Save to content (" + std::to_string(edits) + ")";
  if (ImGui::Button(save.c_str())) {
    const InspectorModel::SaveReport report = _model.SaveToContent();
    _saveLines.clear();
    for (const std::string& file : report.files) _saveLines.push_back("saved " + file);
    for (const std::string& problem : report.problems) _saveLines.push_back(problem);
    // Neither a file nor a problem in the report means nothing had to be written, so the click
    // still gets an answer.
    if (report.files.empty() && report.problems.empty()) _saveLines.push_back("the files already say so");
  }
  ImGui::EndDisabled();
  if (sf::AssetWatcher::Current() == nullptr) {
    ImGui::SameLine();
    ImGui::TextDisabled("(start with --inspector to reload saves)");
  }
  for (const std::string& line : _saveLines) ImGui::TextWrapped("%s", line.c_str());

  sf::SceneObject* object = _model.selected();
  if (object == nullptr) {
    ImGui::TextDisabled("Select an object in the tree.");
    return;
  }
  ImGui::Separator();
  bool active = object->activeSelf();
  if (ImGui::Checkbox("##active", &active)) _model.SetActive(*object, active);
  ImGui::SameLine();
  ImGui::TextUnformatted(object->HierarchyPath().c_str());
  ImGui::TextDisabled("layer %s, tag %s", sf::LayerNames::ToName(object->layer).c_str(),
                      object->tag.c_str());
  sf::Transform& transform = object->transform();
  // Placement is read from the live object each frame, so the widgets follow the game; it is
  // written back, and recorded as an edit, only when the user changes it.
  glm::vec3 position = transform.localPosition();
  if (ImGui::DragFloat3("position", &position.x, 0.02f, 0, 0, "%.2f")) {
    _model.SetLocalPosition(*object, position);
  }
  glm::vec3 euler = transform.localEulerAngles();
  if (ImGui::DragFloat3("rotation", &euler.x, 0.5f, 0, 0, "%.1f")) {
    _model.SetLocalEulerAngles(*object, euler);
  }
  glm::vec3 scale = transform.localScale();
  if (ImGui::DragFloat3("scale", &scale.x, 0.01f, 0, 0, "%.2f")) _model.SetLocalScale(*object, scale);
  const std::vector<InspectorModel::ComponentEntry> entries = _model.Components();
  for (size_t i = 0; i < entries.size(); ++i) DrawComponent(entries[i], static_cast<int>(i));
}

// The index serves as ID, so two components of the same type do not share widget state. An entry
// without content gets its header but no fields.
void InspectorOverlay::DrawComponent(const InspectorModel::ComponentEntry& entry, int index) {
  ImGui::PushID(index);
  if (ImGui::CollapsingHeader(entry.typeName.c_str(), ImGuiTreeNodeFlags_DefaultOpen) &&
      entry.content != nullptr) {
    const sf::RecordType& record = *entry.content->record;
    for (const sf::FieldInfo& field : record.fields) {
      if (!InspectorModel::Shown(record, field, entry.record)) continue;
      ImGui::PushID(field.name.c_str());
      // The widget works on this copy. The component itself changes only through SetField, and the
      // next frame reads it afresh.
      sf::Json value = InspectorModel::ValueOf(field, entry.record);
      const bool editable = InspectorModel::Editable(field);
      // Lists and records stay enabled even when not editable, because a disabled tree node could
      // not be opened to look inside.
      ImGui::BeginDisabled(!editable && field.type->kind != sf::FieldKind::List &&
                           field.type->kind != sf::FieldKind::Record);
      // DrawValue stands first because it also does the drawing; with the test the other way
      // round, fields that can't be edited would not appear. A change to such a field is dropped.
      if (DrawValue(field.name.c_str(), *field.type, value, &field) && editable) {
        std::string problem;
        _model.SetField(entry, field, value, problem);
        if (!problem.empty()) _saveLines = {problem};
      }
      ImGui::EndDisabled();
      Tooltip(&field);
      ImGui::PopID();
    }
  }
  ImGui::PopID();
}

void InspectorOverlay::DrawViewsTab() {
  const auto plot = [this](const char* label, const std::array<float, kHistory>& values,
                           const char* unit) {
    // The newest sample lies just before _historyNext. Adding kHistory first keeps the index from
    // going below zero: with 4 samples and _historyNext at 0 it is 3.
    const float last = values[(_historyNext + kHistory - 1) % kHistory];
    const float peak = *std::max_element(values.begin(), values.end());
    const std::string overlay = std::to_string(last).substr(0, 5) + " " + unit + "  (peak " +
                                std::to_string(peak).substr(0, 5) + ")";
    ImGui::PlotLines(label, values.data(), static_cast<int>(kHistory),
                     static_cast<int>(_historyNext), overlay.c_str(), 0, std::max(peak, 1.0f),
                     ImVec2(0, 54));
  };
  plot("frame", _frameMs, "ms");
  plot("physics", _physicsMs, "ms");
  if (AllocationCount::available) {
    plot("allocs", _allocations, "/frame");
  } else {
    ImGui::TextDisabled("allocations: counted by the executable only");
  }
  ImGui::Separator();
  // Ending the pause drops a step not yet taken, so it can't fire during a later pause.
  if (ImGui::Checkbox("pause", &_paused) && !_paused) _stepRequested = false;
  ImGui::SameLine();
  ImGui::BeginDisabled(!_paused);
  if (ImGui::Button("step one frame")) _stepRequested = true;
  ImGui::EndDisabled();
  // Written straight into the engine's time: it is no content edit and does not count for "Save to
  // content".
  ImGui::SliderFloat("time scale", &_engine.time.timeScale, 0.0f, 3.0f, "%.2f");
  ImGui::SameLine();
  if (ImGui::SmallButton("1x")) _engine.time.timeScale = 1.0f;
  ImGui::Separator();
  ImGui::Checkbox("colliders and triggers", &_drawColliders);
  ImGui::SameLine();
  ImGui::Checkbox("ray casts", &_drawRays);
  if (_drawColliders && ImGui::TreeNode("layers")) {
    for (int layer = 0; layer < sf::LayerNames::kCount; ++layer) {
      const std::string name = sf::LayerNames::ToName(layer);
      if (name.empty()) continue;
      // One bit per layer, so layer numbers must stay below 32. AddColliders gets this mask in the
      // next DrawPhysics.
      bool on = (_layers & (1u << layer)) != 0;
      ImGui::PushStyleColor(ImGuiCol_CheckMark, LayerColour(layer));
      if (ImGui::Checkbox(name.c_str(), &on)) _layers ^= 1u << layer;
      ImGui::PopStyleColor();
    }
    ImGui::TreePop();
  }
  if (_drawColliders || _drawRays) {
    // DrawPhysics has already run in this frame, so the count matches the lines just collected.
    ImGui::TextDisabled("%zu lines%s", _lines->lines().size(),
                        _lines->dropped() > 0 ? " (some left out)" : "");
  }
}

void InspectorOverlay::DrawSaveTab() {
  ImGui::TextWrapped("The live save record; edits follow the rules of `stickfall save set` and "
                     "are saved at once.");
  // A snapshot for this frame: assign may replace SA::SaveData while the loops below are still
  // walking the record.
  const sf::Json record = SaveRecordToJson(SA::SaveData);
  const auto assign = [this](const std::string& assignment) {
    // The assignment is tried on a copy. If it is refused, the live record and the saved one stay
    // as they were and only the problem text is kept; otherwise the copy goes live and is saved.
    SaveData edited = SA::SaveData;
    if (const auto problem = AssignSaveField(edited, assignment)) {
      _saveRecordProblem = *problem;
      return;
    }
    _saveRecordProblem.clear();
    SA::SaveData = edited;
    SA::Save();
  };
  const auto field = [&](const std::string& name, const sf::Json& value, const std::string& key) {
    // Only truths and whole numbers get a widget; values of other types are passed over.
    if (value.is_boolean()) {
      bool on = value.get<bool>();
      if (ImGui::Checkbox(name.c_str(), &on)) assign(key + "=" + (on ? "true" : "false"));
    } else if (value.is_number_integer()) {
      int number = value.get<int>();
      ImGui::InputInt(name.c_str(), &number);
      // Typed digits wait until the box is left, so typing 120 does not save 1 and 12 on the way.
      // The second test takes an edit that arrives while the item is not active.
      if (ImGui::IsItemDeactivatedAfterEdit() || (ImGui::IsItemEdited() && !ImGui::IsItemActive())) {
        assign(key + "=" + std::to_string(number));
      }
    }
  };
  for (const auto& [name, value] : record.items()) {
    if (name == "Items") continue;
    field(name, value, name);
  }
  if (ImGui::TreeNode("Items")) {
    const sf::Json& items = record["Items"];
    for (size_t i = 0; i < items.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::TreeNode("item", "Items[%zu]", i)) {
        for (const auto& [name, value] : items[i].items()) {
          // The key carries the position in the list: a member `Count` of the second item, set to
          // 3, is assigned as "Items[1].Count=3".
          field(name, value, "Items[" + std::to_string(i) + "]." + name);
        }
        ImGui::TreePop();
      }
      ImGui::PopID();
    }
    ImGui::TreePop();
  }
  if (!_saveRecordProblem.empty()) {
    ImGui::TextColored(ImVec4(1, 0.4f, 0.3f, 1), "%s", _saveRecordProblem.c_str());
  }
}

// Collects the debug lines and projects them onto the overlay. It must run after ImGui::NewFrame,
// because it adds to that frame's draw list. Without a main camera the lines are still collected,
// and counted in the Views tab, but not drawn.
void InspectorOverlay::DrawPhysics(const ScreenViewport& viewport) {
  _lines->Clear();
  if (!_drawColliders && !_drawRays) return;
  if (_drawColliders) _lines->AddColliders(_engine, _layers);
  if (_drawRays) _lines->AddRays(_rays);
  const sf::Camera* camera = sf::Camera::main();
  if (camera == nullptr) return;
  const ImGuiIO& io = ImGui::GetIO();
  // Drawable pixels per game screen pixel, for instance 2 for a 405 wide screen shown 810 wide.
  // The lower bound of 1 avoids a division by zero.
  const glm::vec2 scale(static_cast<float>(viewport.size.x) / std::max(1, viewport.screenSize.x),
                        static_cast<float>(viewport.size.y) / std::max(1, viewport.screenSize.y));
  const float framebufferX = io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1;
  const float framebufferY = io.DisplayFramebufferScale.y > 0 ? io.DisplayFramebufferScale.y : 1;
  // Screen pixels (from the bottom-left) to the overlay's window coordinates (from the top-left).
  const auto toWindow = [&](const glm::vec3& screen) {
    // With origin (100, 0), scale 2, a drawable height of 1440 and a framebuffer scale of 2, the
    // screen point (50, 100) becomes the drawable point (200, 200) and the window point (100,
    // 620).
    const glm::vec2 drawable = glm::vec2(viewport.origin) + glm::vec2(screen) * scale;
    return ImVec2(drawable.x / framebufferX,
                  (static_cast<float>(viewport.drawableSize.y) - drawable.y) / framebufferY);
  };
  // The background list lies over the game's picture but under the ImGui windows, so lines don't
  // cover the panel.
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  for (const sf::PhysicsDebugLines::Line& line : _lines->lines()) {
    // z is the distance in front of the camera. A line is left out whole when either end is too
    // near or behind, not cut at the camera.
    const glm::vec3 a = camera->WorldToScreenPoint(line.from);
    const glm::vec3 b = camera->WorldToScreenPoint(line.to);
    if (a.z <= 0.01f || b.z <= 0.01f) continue;  // behind the camera
    ImU32 colour = LayerColour(line.layer);
    // Colliders keep their layer's colour; triggers and rays replace it with a fixed one for their
    // kind.
    switch (line.kind) {
      case sf::PhysicsDebugLines::Kind::Collider: break;
      case sf::PhysicsDebugLines::Kind::Trigger: colour = IM_COL32(255, 230, 60, 230); break;
      case sf::PhysicsDebugLines::Kind::RayHit: colour = IM_COL32(255, 60, 60, 230); break;
      case sf::PhysicsDebugLines::Kind::RayMiss: colour = IM_COL32(180, 180, 180, 160); break;
    }
    list->AddLine(toWindow(a), toWindow(b), colour, 1.0f);
  }
}

}  // namespace stickfall
