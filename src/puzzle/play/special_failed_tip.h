// The end of a special level whose time ran out. It counts down to the next try, and settles nothing.
#pragma once

#include "account/records/level_data.h"
#include "framework/multilingual_text.h"
#include "puzzle/play/game_node.h"

class SpecialFailedTip : public Component {
 public:
  void RefreshView();
  void Init();
  void Open();
  void Close() { object().SetActive(false); }
  void BtnClose();

  LevelDataPtr data;
  Ref<MultilingualText> encourageText, desText, timeText;
  Ref<SceneObject> btnClose;
  Ref<Timer> timer;
  Ref<GameNode> gameNode;

  TEMPLATE_FIELDS(SpecialFailedTip, Component, encourageText, desText, timeText, btnClose, timer, gameNode)
};
