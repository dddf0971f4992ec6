/*
 * Keeps one of two pens chosen, or neither after Normal, and redraws both buttons from the flags
 * after each change.
 */
#include "puzzle/play/game_option.h"

#include "ui/widgets/pointer_listener.h"

REGISTER_COMPONENT(GameOption);

namespace {

void Tint(const SceneObject& button, Color face, Color symbol) {
  button.Get<Image>()->SetColor(face);
  button.child(0)->Get<Image>()->SetColor(symbol);
}

}  // namespace

void GameOption::Init() {
  OnClick(btn_select, Bind(this, &GameOption::Btn_OptionSelect));
  OnClick(btn_lock, Bind(this, &GameOption::Btn_OptionLock));
  Btn_OptionSelect();
}

void GameOption::Normal() {
  isOnlySelect = isOnlyLock = isOptionSelect = isOptionLock = false;
  SelectOption();
}

void GameOption::Btn_OptionSelect() {
  isOptionSelect = true;
  isOptionLock = false;
  SelectOption();
}

void GameOption::Btn_OptionLock() {
  isOptionSelect = false;
  isOptionLock = true;
  SelectOption();
}

void GameOption::SelectOption() {
  // Only the look changes here: with isOptionSelect and isOnlySelect both true, fills is false and
  // the button gets its disabled colours, yet isOptionSelect stays true.
  const bool fills = isOptionSelect && !isOnlySelect, crosses = isOptionLock && !isOnlyLock;
  Tint(*btn_select, fills ? select_enable : select_disable,
       fills ? select_child1_enable : select_child1_disable);
  Tint(*btn_lock, crosses ? lock_enable : lock_disable, crosses ? lock_child1_enable : lock_child1_disable);
}
