#include "account/agreement_node.h"

#include "app/guide_node.h"
#include "engine/engine.h"
#include "engine/storage/settings_store.h"
#include "framework/node_manager.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "text/agreement.h"
#include "text/start.h"
#include "util/constant_utils.h"

REGISTER_COMPONENT(AgreementNode);

void AgreementNode::ShowAgreement(const std::string& titleId, const std::string& contentId, bool isShowChoice,
                                  const std::string& version) {
  const Ref<AgreementNode> node = NodeManager::OpenFloatNode<AgreementNode>();
  if (!node) {
    engine::LogError("The agreement cannot open");
    // Nobody may play who has not agreed, and there is nothing to agree to.
    if (isShowChoice) tips::AlertDamageAndQuit();
    return;
  }
  node->isShowChoice_ = isShowChoice;
  node->version_ = version;
  node->title_->SetText(Translate(titleId));
  node->agreementContentTxt_->SetText(Translate(contentId));
  node->Open();
}

void AgreementNode::Init() {
  Node::Init();
  OnClick(btnCacle_, Bind(this, &AgreementNode::CancleTip));
  OnClick(btnAngree_, Bind(this, &AgreementNode::OpenGuide));
}

void AgreementNode::Open() {
  Node::Open();
  btnCacle_->SetActive(isShowChoice_);
  btnAngree_->SetActive(isShowChoice_);
  btnSure_->SetActive(!isShowChoice_);
  isRespondDeviceKeyboard = !isShowChoice_;
}

void AgreementNode::CancleTip() {
  tips::Ask({.text = text::kQuitQuestion, .onConfirm = [] { engine::Engine::Current().Quit(); }});
}

void AgreementNode::OpenGuide() {
  engine::SettingsStore::SetInt(ConstantUtils::FirstRunKey, 0);
  GuideNode::OpenGuideNode(version_);
}
