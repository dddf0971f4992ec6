// Plays the board or the tutorial that is on screen, with the pointer, from what the screen shows.
//
//   EnterLevel(*this, 1002);
//   SolveBoard(*this);
//   tap("completeTip/btn_collect");
#pragma once

#include <functional>
#include <vector>

#include "puzzle/rules/line.h"
#include "support/game.h"

class GameNode;

/// The topmost play screen, once it has a board to play and that has come to rest.
Ref<GameNode> WaitForBoard(Driver& driver);
/// The centre of a cell of that board.
Vec2 CellPoint(const GameNode& screen, int row, int column);

/// The rows of the picture, worked out from the numbers on screen alone. Throws if that takes a guess.
std::vector<puzzle::Line> DeducePicture(const GameNode& screen);
/// Takes the fill pen, erases what is wrong and fills what is missing. It solves one map of a level.
void SolveBoard(Driver& driver);

/// Does what each step of the tutorial on screen asks, until its closing panel is there. `onStep` hears the
/// index of each step before it is played.
void WalkThroughTutorial(Driver& driver, const std::function<void(int)>& onStep = nullptr);

/// Opens a level's play screen without a way through the menus, after winning the levels before it.
void JumpToLevel(Game& game, int levelId);
