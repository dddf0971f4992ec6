// The ways between the play screens and the level screen. Each screen closes the others once it covers them.
#pragma once

#include "framework/node.h"

/// Closes the normal screen, the special screen and the four tutorials, but for `kept`.
void ClosePlayScreens(const Node* kept = nullptr);
void OpenLevelScreen();
/// Under a play screen that has entered, the level screen's pages need not be drawn, nor kept.
void HideLevelPages();
