// One cell of the board. It turns presses and drags into marks, and shows the mark that it has. It hears the
// pointer itself, as a board has hundreds: a listener with its six events would take some 750 bytes a cell.
#pragma once

#include <memory>

#include "puzzle/rules/grid_item_data.h"
#include "ui/widgets/common_animation_new.h"

class GameNode;

enum class OptionType : uint8_t { FILL, CROSS };

class GridItem : public Component, public PointerHandler {
 public:
  GridItem();

  /// Needs `gameNode` and `data`.
  void Init();

  void OnPointerDown(const PointerEvent& event) override;
  /// The pressed cell's new state is the goal of the drag: a cell that differs from it gets a stroke too.
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  /// One stroke of the pen that is selected.
  void OnClick();
  void SimulationClick(OptionType type);

  /// After a rocket has set its marks.
  void RefreshSetState();
  /// After a reset has cleared them.
  void ClearState();
  void PlayUpAnim();

  /// The cell's look: its marks, and the pose that moves them. They are copied from `look` when the cell is
  /// first marked or pressed, since most cells of a board never are, and are unset until then.
  Ref<SceneObject> selectImg, lockImg;
  /// Scale track 0 presses the cell, and 1 releases it.
  Ref<CommonAnimationNew> anim;
  /// What each cell's look is copied from, and the object that holds the copy: one of its own, which no
  /// group arranges, so that a look given in the middle of a drag sets no other cell's layout going again.
  Ref<SceneObject> look, lookIn;
  Ref<GameNode> gameNode;
  std::shared_ptr<puzzle::GridItemData> data;
  OptionType optionType = OptionType::FILL;

 protected:
  /// A pause may cut its animation short.
  void OnDisable() override {
    if (anim) anim->rect().SetLocalScale(Vec3(1));
  }

 private:
  void TakePen();
  void MakeLook();
  void SetState();
  void ShowMark();
  void RefreshView();
  Routine WaitUpAnim();

  TEMPLATE_FIELDS(GridItem, Component, look, lookIn)
};
