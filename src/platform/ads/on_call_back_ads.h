// Binds the advert controller's hooks to the reports of views and clicks.
#pragma once

#include "util/persistent_component.h"

class OnCallBackAds : public Component {
 public:
  static OnCallBackAds& Instance() { return PersistentComponent<OnCallBackAds>("OnCallBackAds"); }

  void InitCallBack() { OnCallBackEvent(); }

 private:
  void OnCallBackEvent();
};
