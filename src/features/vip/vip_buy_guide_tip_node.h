// The popup that tells a player what membership would open.
#pragma once

#include "framework/node_manager.h"

enum class VipGuideType : uint8_t { RankVipGuide, LevelVipGuide, TimeClockVipGuide };

class VipBuyGuideTipNode {
 public:
  static void OpenNode(VipGuideType type) { NodeManager::OpenNode("VipBuyGuideTipNode"); }
};
