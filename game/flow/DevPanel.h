#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class InputField;
class Text;
}

namespace stickfall {

// The development panel: set the record's level from a typed number, or start a fresh record.
// A level set changes the record in memory only; the next scene load shows it and the next save
// writes it.
class DevPanel : public sf::Component {
 public:
  sf::Ref<sf::InputField> ipf;
  // One line under the field where the panel tells the tester why a text was refused; emptied
  // when a level is set or the record reset. Optional.
  sf::Ref<sf::Text> message;

  // The field's text as the record's level index. Text that is not a whole number, or a
  // negative one, leaves the record as it is and says so in `message`.
  void Call();
  // A new record, written at once, and the scene loaded again to show it.
  void ResetData();
  // Ends the level being played (or not yet started) as won or lost, the result panel one real
  // second later: to see the end of a level without playing it.
  void EndLevel(bool win);

  // The level index a text names, or -1 when it names none.
  static int ParseLevel(std::string_view text);

  // While the field has the focus, typed keys go to it.
  void OnUpdate() override;
};

}  // namespace stickfall
