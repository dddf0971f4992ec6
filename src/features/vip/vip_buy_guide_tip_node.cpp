/*
 * Shows what membership would open, with an icon and texts chosen by the guide type, and leads to
 * the VIP screen. OpenNode finds or opens the popup, then fills it. The type is kept until Close,
 * which needs it to decide whether the ranking closes too.
 */
#include "features/vip/vip_buy_guide_tip_node.h"

#include "features/vip/vip_node.h"
#include "framework/node_manager.h"
#include "framework/translate.h"
#include "text/vip.h"

REGISTER_COMPONENT(VipBuyGuideTipNode);

void VipBuyGuideTipNode::OpenNode(VipGuideType type) {
  Ref<VipBuyGuideTipNode> guide = NodeManager::GetNode<VipBuyGuideTipNode>();
  // A guide on its way out is not reused; one that stays up is simply filled again with the new
  // type.
  if (!guide || guide->isClosing()) guide = NodeManager::OpenNode<VipBuyGuideTipNode>();
  if (!guide) return;
  guide->vipGuideType_ = type;
  guide->Init(type);
}

void VipBuyGuideTipNode::Init() {
  Node::Init();
  OnClick(unLockBtn_, Bind(this, &VipBuyGuideTipNode::Unlock));
}

void VipBuyGuideTipNode::Init(VipGuideType type) {
  // The type's number is the index: LevelVipGuide is 1 and takes the second icon. `at` throws if
  // the list is too short.
  SetIcon(fmt::underlying(type));
  switch (type) {
    case VipGuideType::RankVipGuide:
      return SetTxt(text::kVipGuideRanking, text::kVipGuideRankingAbout);
    case VipGuideType::LevelVipGuide:
      return SetTxt(text::kVipGuideLevel, text::kVipGuideLevelAbout);
    case VipGuideType::TimeClockVipGuide:
      return SetTxt(text::kVipGuideReminder, text::kVipGuideReminderAbout);
  }
}

void VipBuyGuideTipNode::SetIcon(size_t index) { icon_->SetSprite(icons_.at(index)); }

void VipBuyGuideTipNode::SetTxt(const std::string& title, const std::string& des) {
  title_->SetText(Translate(title));
  describe_->SetText(Translate(des));
}

void VipBuyGuideTipNode::Unlock() {
  NodeManager::OpenNode<VipNode>();
  Close(true);
}

void VipBuyGuideTipNode::Close(bool isActiveClose) {
  Node::Close(isActiveClose);
  // Unlock closes through here as well, so the ranking also goes when the player moves on to the
  // VIP screen.
  if (vipGuideType_ == VipGuideType::RankVipGuide) NodeManager::CloseNode("RankNode");
}
