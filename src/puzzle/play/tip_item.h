// One clue beside the board: its numbers, its right mark, its bulb mark, and the rocket along its line.
#pragma once

#include <memory>

#include "engine/prelude.h"
#include "puzzle/rules/checker_tip_data.h"

namespace Gameing {

class TipItem : public Component {
 public:
  /// How far from the board it has to reach to show `clue`.
  float DepthFor(const puzzle::CheckerTipData& clue) const;

  /// Once, to show the numbers of `data`.
  void SetTip();
  void SetAutoTag() { RefreshAutoTagState(data->isTip); }
  void RefreshAutoTagState(bool isTag);
  void RefreshTipState(bool isRight);

  /// Flies a rocket along its line, from either end, and runs `action` four fifths of the way. The rocket
  /// waits while the board is hidden.
  void PlayRocketAnim(Action action);
  void PlayRocketAnim(Ref<SceneObject> rocket, Vec2 start, Vec2 end, Action action);
  void RandomSelectRocket();
  /// The points are in world space.
  void SetRocket(Ref<SceneObject> rocket, Vec2 start, Vec2 end);

  Ref<SceneObject> rightImg;
  OptionalRef<SceneObject> tipImg;
  /// Copied into `content` for each number.
  Ref<Text> answerInfo;
  Ref<engine::LinearLayout> content;
  /// A row's clue has the first six, and a column's the others.
  OptionalRef<SceneObject> rocket_L, rocketLStart, rocketLEnd, rocket_R, rocketRStart, rocketREnd;
  OptionalRef<SceneObject> rocket_U, rocketUStart, rocketUEnd, rocket_D, rocketDStart, rocketDEnd;
  /// Logs where the right rocket is in every frame, for whoever works on the template.
  bool isUpdate = false;

  Ref<SceneObject> curRocekt;
  Vec2 curRocketStart{0}, curRocketEnd{0};
  std::shared_ptr<puzzle::CheckerTipData> data;

 protected:
  void Update() override;
  double NextWork() const override { return isUpdate && rocket_R ? 0 : INFINITY; }
  void OnDestroy() override;

 private:
  Routine RocketAinm(Ref<SceneObject> rocket, Vec2 start, Vec2 end, Action action);

  TEMPLATE_FIELDS(TipItem, Component, rightImg, tipImg, answerInfo, content, rocket_L, rocketLStart,
                  rocketLEnd, rocket_R, rocketRStart, rocketREnd, rocket_U, rocketUStart, rocketUEnd,
                  rocket_D, rocketDStart, rocketDEnd, isUpdate)
};

}  // namespace Gameing
