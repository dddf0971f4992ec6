// A phone's services as a desktop has them: nothing needs permission, and most of them answer "nothing".
#include "framework/tips.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/desktop_kits.h"
#include "text/platform.h"
#include "util/host_classes.h"

namespace {

using engine::HostCall, engine::HostObject, engine::HostValue;

/// A class with one object, whose methods give null. That reads as 0, false or the empty text.
void ServeIdle(DesktopHost& host, const std::string& className, std::initializer_list<const char*> methods) {
  // The object carries the class's own name, so calls on it come back to the methods served here.
  // A method left out of the list is not idle: `Invoke` throws for it.
  host.ServeValue(className, "GetInstance", HostObject{className});
  for (const char* method : methods) host.ServeValue(className, method);
}

}  // namespace

void ServeDeviceTools(DesktopHost& host) {
  ServeIdle(host, host_class::Market(), {"OpenWeChat", "OpenQQ"});
  host.ServeValue(host_class::Market(), "hasAnyMarketInstalled", 1);
  // The call returns null at once; the notice is all that the player sees of the market.
  host.Serve(host_class::Market(), "OpenMarket", [](const HostCall&) {
    tips::Notice(text::kSimulatedMarket);
    return HostValue();
  });

  ServeIdle(host, host_class::Permissions(), {});
  host.ServeValue(host_class::Permissions(), "SetRequestPermission", true);

  // `HaveCameras` therefore reads as false, and the three that open something just return: no
  // answer is posted to the bridge.
  ServeIdle(host, host_class::Photos(), {"OpenPhoto", "OpenPhotoGetHolePic", "OpenCamera", "HaveCameras"});
  // This class is created with a constructor and has no `GetInstance`, so it is served without
  // `ServeIdle`.
  host.ServeValue(host_class::kBitmapTools, HostCall::kConstructor, HostObject{host_class::kBitmapTools});
  host.Serve(host_class::kBitmapTools, "refreshMedia", [](const HostCall& call) {
    // Nothing is refreshed here; argument 1 is only logged, to tell where the picture was written.
    engine::LogInfo("The picture is at " + call.Arg<std::string>(1));
    return HostValue();
  });

  // A null from `GetPhoneContacts` reaches `NativeContactTools` as an empty path, and its list is
  // empty when no file can be read there.
  ServeIdle(host, host_class::Contacts(), {"CreateCorvaneFolder", "GetPhoneContacts"});
  // `GetLength` reads as 0 here, whatever path was set.
  ServeIdle(host, host_class::Music(),
            {"BindService", "UnBindService", "SetMusicPath", "SetVolume", "PlayMusic", "PauseMusic",
             "StopMusic", "SetMusicLoop", "GetLength", "SeekToPosition", "SetTimer", "ClearTimer"});
  ServeIdle(host, host_class::Bars(),
            {"SetLightBar", "SetDarkBar", "SetHiddenBar", "SetVisibleBar", "StatuBarHideNavBarShow"});
  ServeIdle(host, host_class::Vibration(), {"StartShock"});
  // `Send` and `SendRepeating` are accepted and dropped; nothing is kept that `ClearAll` would
  // have to clear.
  ServeIdle(host, host_class::Notifications(), {"ClearAll", "Send", "SendRepeating"});
}
