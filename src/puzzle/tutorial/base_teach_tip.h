// One step of a tutorial: something to look at and, as a rule, a few cells to mark.
#pragma once

#include <vector>

#include "puzzle/play/game_option.h"
#include "puzzle/tutorial/teach_grid.h"
#include "puzzle/tutorial/teach_sheet.h"

class GameTeach;

class BaseTeachTip : public Component {
 public:
  /// When the screen opens. It leaves no pen selected.
  virtual void TipInit();
  virtual void ClickOptionFill() {}
  virtual void ClickOptionLock() {}
  /// After every mark.
  virtual void CheckComplete() {}
  virtual void TipStart() {}
  virtual void TipEnd();

  Ref<GameTeach> gameTeach;
  std::vector<Ref<TeachGrid>> selectItems, curDragItems;
  OptionalRef<GameOption> option;
  /// The cells to practise on. A `sheet` brings its own.
  std::vector<Ref<TeachGrid>> grids;
  OptionalRef<TeachSheet> sheet;
  OptionalRef<SceneObject> btnOptionSelect, btnOptionLock;
  bool isDrag = false;
  /// A hint.
  OptionalRef<SceneObject> tips;

 protected:
  /// Shows or hides an object that the template may have left out.
  static void Show(const Ref<SceneObject>& object, bool isShown);
  void ShowPens(bool isShown) const;
  /// Its cells take no more marks.
  void LockCells();
  bool AreAllFilled() const;

  TEMPLATE_FIELDS(BaseTeachTip, Component, option, grids, sheet, btnOptionSelect, btnOptionLock, tips)
};
