// The about screen: the version, the check for a newer one, and the legal texts.
#pragma once

#include "framework/node.h"

class AboutNode : public Node {
 public:
  void Init() override;
  void Open() override;

 private:
  void CheckVersion();
  void CheckVersionResult(const protocol::Msg_S2C& msg);
  static void Service();
  static void PrivacyPolicy();

  Ref<Text> versionText_;
  Ref<SceneObject> btnCheckVersion_, btnService_, btnPrivacyPolicy_;

  TEMPLATE_FIELDS(AboutNode, Node, versionText_, btnCheckVersion_, btnService_, btnPrivacyPolicy_)
};
