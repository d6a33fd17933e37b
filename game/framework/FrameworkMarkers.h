#pragma once

#include "engine/core/Component.h"

namespace stickfall {

// Empty markers on the persistent framework object: they carry no fields and do nothing, but
// content and tools find the framework object by them.
class Development : public sf::Component {};
class OtherSettings : public sf::Component {};
class SDKScript : public sf::Component {};

}  // namespace stickfall
