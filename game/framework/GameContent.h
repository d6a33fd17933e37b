#pragma once

namespace stickfall {

// Tells the content layer about every component and settings type of the game, so scenes,
// templates and settings files can name them. Call once, before any content loads; safe to call
// again.
void RegisterGameContent();

// The parts, one per subsystem (each in its own folder's *Content.cpp).
void RegisterFrameworkContent();
void RegisterFlowContent();
void RegisterUiContent();
void RegisterShootingContent();
void RegisterMergeContent();
void RegisterWorldContent();
void RegisterEnemiesContent();

}  // namespace stickfall
