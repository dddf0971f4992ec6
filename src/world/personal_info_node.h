// The profile screen: the player's avatar, nickname and sex, and the button that saves them.
#pragma once

#include "framework/node.h"
#include "net/request.h"

class PersonalInfoNode : public Node {
 public:
  PersonalInfoNode();
  void Init() override;
  void Open() override;
  void Close(bool isActiveClose = true) override;

 private:
  void RefreshIcon();
  void OnSexToggled(const Ref<Toggle>& toggle, protocol::Sex sex);
  void RequestSetPersonalInfo();
  /// Whether or not the screen is still open, the model must follow what the server now has.
  static void OnSaved();
  void PersionInfoRefresh(const protocol::Msg_S2C& msg);

  Ref<SceneObject> btn_Sure_, btn_ChangeIcon_;
  Ref<Image> icon_;
  Ref<InputField> nickNameInput_;
  Ref<Text> userIdText_;
  Ref<Toggle> toggleMale_, toggleFemale_;
  protocol::Sex curSex_;  ///< The profile's until the player chooses with a toggle.
  InFlight saving_;

  TEMPLATE_FIELDS(PersonalInfoNode, Node, btn_Sure_, btn_ChangeIcon_, icon_, nickNameInput_, userIdText_,
                  toggleMale_, toggleFemale_)
};
