/*
 * Leads a new player through three pages and then hands the version to the start page's
 * VersionUpdateFinish, from Enter or, when the guide cannot open, directly from OpenGuideNode.
 */
#include "app/guide_node.h"

#include "app/start_page.h"
#include "ui/widgets/common_animation.h"

REGISTER_COMPONENT(GuideNode);

void GuideNode::OpenGuideNode(const std::string& version) {
  if (DivertStatic("GuideNode", "OpenGuideNode", version)) return;
  const Ref<GuideNode> node = NodeManager::OpenFloatNode<GuideNode>();
  if (node) {
    node->version_ = version;
  } else if (const Ref<StartPage> page = StartPage::Instance()) {
    // The guide only shows the way, and start-up does not need it.
    engine::LogError("The guide cannot open, and start-up goes on without it");
    // The start page hosts the routine, as there is no node to do so.
    page->StartRoutine(page->VersionUpdateFinish(version));
  }
}

void GuideNode::Init() {
  if (Divert("Init")) return;
  Node::Init();
  OnClick(btnEnter_, Bind(this, &GuideNode::Enter));
  OnClick(btnNext_, Bind(this, &GuideNode::TurnPage));
  panelView_->onItemChanged += Bind(this, &GuideNode::OnPageChanged);
}

void GuideNode::OnPageChanged(const Ref<SceneObject>& page) {
  tips_->SetActive(page != panl3_);
  for (const Ref<CommonAnimation>& animation : page->GetAllInChildren<CommonAnimation>()) animation->Play();
  // Each toggle bears the name of its page; the third page hides the whole row.
  if (page != panl3_) tips_->Find(page->name())->Get<Toggle>()->SetIsOn(true);
}

void GuideNode::TurnPage() { panelView_->SetCenter(panelView_->GetCenter() == panl1_ ? panl2_ : panl3_); }

void GuideNode::Enter() {
  // Hidden first, so that a second press cannot start the routine again.
  btnEnter_->SetActive(false);
  loading_->SetActive(true);
  StartRoutine(StartPage::Instance()->VersionUpdateFinish(version_));
}
