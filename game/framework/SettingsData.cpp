/*
 * Passes an edit of the settings asset on to SA::Hide::LoadSettings.
 */
#include "game/framework/SettingsData.h"

#include "game/framework/SA.h"

namespace stickfall {

void SettingsData::OnEdited() { SA::Hide::LoadSettings(); }

}  // namespace stickfall
