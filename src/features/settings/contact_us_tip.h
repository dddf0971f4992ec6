// The ways to reach customer service. A tap copies one, and then opens the app in which to paste it.
#pragma once

#include <string>

#include "engine/prelude.h"

class ContactUsTip : public Component {
 public:
  void Open();

 private:
  void CopyWechat();
  void CopyQQ();
  void CopyQQGroup();
  void Copy(const std::string& contact, Routine goToApp);

  Routine GotoWeChat();
  Routine GotoQQ();
  Routine GotoQQGroup();
  /// Copies `copyStr_`, and leaves time to read `tip`.
  Routine CopyAndTell(bool isAppInstalled, const char* tip);

  Ref<SceneObject> copyWechat_, copyQQ_, copyQQGroup_;
  Ref<Text> wechatText_, qqText_, qqGroupText_;
  std::string copyStr_;

  TEMPLATE_FIELDS(ContactUsTip, Component, copyWechat_, copyQQ_, copyQQGroup_, wechatText_, qqText_,
                  qqGroupText_)
};
