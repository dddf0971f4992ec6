// Shows a legal text: to be read, or to be agreed to before the game goes on.
#pragma once

#include <string>

#include "framework/node.h"

class AgreementNode : public Node {
 public:
  /// With `isShowChoice` the player must agree, which leads to the guide, or quit. `version` is the
  /// resource version that the guide hands on.
  static void ShowAgreement(const std::string& titleId, const std::string& contentId,
                            bool isShowChoice = false, const std::string& version = "");

  void Init() override;
  void Open() override;

 private:
  void CancleTip();
  void OpenGuide();

  Ref<Text> title_, agreementContentTxt_;
  Ref<SceneObject> btnCacle_, btnAngree_, btnSure_;
  bool isShowChoice_ = false;
  std::string version_;

  TEMPLATE_FIELDS(AgreementNode, Node, title_, agreementContentTxt_, btnCacle_, btnAngree_, btnSure_)
};
