/*
 * Mirrors the device's current alert into the panel by polling: Refresh runs at start and every
 * frame, and writes only what differs. Clicks go the other way, from a button's index to the
 * device, and the next Refresh shows the result.
 */
#include "game/ui/AlertPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/Text.h"

namespace stickfall {
namespace {

void SetActive(sf::SceneObject* object, bool active) {
  if (object != nullptr && object->activeSelf() != active) object->SetActive(active);
}

// Assigning only a changed text keeps an unchanged alert from laying its texts out every frame.
void SetText(sf::Text* text, const std::string& words) {
  if (text != nullptr && text->text != words) text->text = words;
}

}  // namespace

void AlertPanel::Refresh() {
  const sf::AlertDialog* alert = sf::DeviceServices::Current().currentAlert();
  SetActive(panel.Get(), alert != nullptr);
  // While hidden, the panel keeps its last texts; they are replaced when the next alert appears.
  if (alert == nullptr) return;
  SetText(title.Get(), alert->title);
  SetText(message.Get(), alert->message);
  for (size_t i = 0; i < buttons.size(); ++i) {
    // With three slots and an alert of two buttons, slots 0 and 1 are shown and slot 2 is hidden.
    const bool shown = i < alert->buttons.size();
    SetActive(buttons[i].Get(), shown);
    if (shown && i < labels.size()) SetText(labels[i].Get(), alert->buttons[i].label);
  }
}

void AlertPanelButton::OnPointerClick(const sf::PointerEventData&) {
  // A negative index is dropped here, since the cast to size_t would turn it into a huge one.
  if (index >= 0) sf::DeviceServices::Current().PressAlertButton(static_cast<size_t>(index));
}

}  // namespace stickfall
