// One day of the sign-in week.
#pragma once

#include "account/records/reward_data.h"
#include "engine/prelude.h"

class SignNode;
namespace protocol {
class Msg_S2C;
}

class SignItem : public Component {
 public:
  void Init();
  void RefreshView();

  Ref<SignNode> signNode;
  SignDataPtr data;

 private:
  /// For today and for a make-up day alike. `what` goes to the log.
  void Sign(const char* what);
  void RequestSign();
  /// `signedDay` is the day as it was when it was signed: by the time of the reply its record may be next
  /// week's.
  static void RequestSignS2C(SignData signedDay, const protocol::Msg_S2C& msg);

  Ref<SceneObject> overSign_, pastDue_, canSign_, retroactive_, notStartSign_;
  Ref<SceneObject> btn_sign_, btn_retroactive_, btn_checkRewarded_;
  Ref<Image> rewardedTypeIcon_;
  Ref<Text> rewardedText_, dayWeekText_;

  TEMPLATE_FIELDS(SignItem, Component, overSign_, pastDue_, canSign_, retroactive_, notStartSign_, btn_sign_,
                  btn_retroactive_, btn_checkRewarded_, rewardedTypeIcon_, rewardedText_, dayWeekText_)
};
