// The popup that tells a player what membership would open, and leads to the VIP screen.
#pragma once

#include <vector>

#include "framework/node.h"

enum class VipGuideType : uint8_t { RankVipGuide, LevelVipGuide, TimeClockVipGuide };

class VipBuyGuideTipNode : public Node {
 public:
  static void OpenNode(VipGuideType type);

  void Init() override;
  /// The ranking's guide takes the ranking with it.
  void Close(bool isActiveClose = true) override;

 private:
  void Init(VipGuideType type);
  void SetIcon(size_t index);
  void SetTxt(const std::string& title, const std::string& des);
  void Unlock();

  std::vector<SpritePtr> icons_;  ///< In the order of `VipGuideType`.
  Ref<Image> icon_;
  Ref<Text> title_, describe_;
  Ref<SceneObject> unLockBtn_;
  VipGuideType vipGuideType_ = VipGuideType::LevelVipGuide;

  TEMPLATE_FIELDS(VipBuyGuideTipNode, Node, icons_, icon_, title_, describe_, unLockBtn_)
};
