/*
 * Asks the engine's one pointer: position and delta ignore the index, and the touch count is 1
 * while button 0 or 1 is held, else 0.
 */
#include "util/input_utils.h"

#include "engine/input/input.h"

using engine::Input;

bool InputUtils::OnPress(int index) { return Input::WentDown(index); }
bool InputUtils::OnHeld(int index) { return Input::IsHeld(index); }
bool InputUtils::OnLift(int index) { return Input::WentUp(index); }
Vec2 InputUtils::GetTouchPosition(int index) { return Input::Position(); }
Vec2 InputUtils::GetTouchDeltaPosition(int index) { return Input::Delta(); }
int InputUtils::GetTouchCount() { return Input::IsHeld(0) || Input::IsHeld(1) ? 1 : 0; }
