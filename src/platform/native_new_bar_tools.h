// The bridge to the phone's status and navigation bars.
#pragma once

#include "platform/bridge.h"

/// Without a host object only `ForceSetNotFullScreen` does anything.
class NativeNewBarTools : public Bridge<NativeNewBarTools> {
 public:
  static constexpr const char* kName = "NativeNewBarTools";

  void Init() { nbObj_ = GetHostInstance(host_class::Bars()); }

  void SetStatusBar(bool isShow, bool isLight) const;
  void SetStatusBarShow() const { LeaveFullScreenAnd("SetVisibleBar"); }
  void SetStatusHideShowNav() const { LeaveFullScreenAnd("StatuBarHideNavBarShow"); }
  void ForceSetNotFullScreen() const;
  void SetSelf() const {}
  void SetFullScreen() const {}

 protected:
  void OnFirstUse() override { Init(); }

 private:
  void LeaveFullScreenAnd(const char* method) const;

  engine::HostObject nbObj_;
};
