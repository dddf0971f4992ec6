/*
 * Keeps the full-screen flag in step with the host's bars: hiding sets it after the host call,
 * while `LeaveFullScreenAnd` clears it before its own.
 */
#include "platform/native_new_bar_tools.h"

void NativeNewBarTools::SetStatusBar(bool isShow, bool isLight) const {
  if (!nbObj_) return;
  // Showing only picks the look; the full-screen flag stays as it was.
  if (isShow) return nbObj_.Call(isLight ? "SetLightBar" : "SetDarkBar");
  nbObj_.Call("SetHiddenBar");
  Screen::SetFullScreen(true);
}

void NativeNewBarTools::ForceSetNotFullScreen() const {
  if (Screen::IsFullScreen()) Screen::SetFullScreen(false);
}

void NativeNewBarTools::LeaveFullScreenAnd(const char* method) const {
  if (!nbObj_) return;
  ForceSetNotFullScreen();
  nbObj_.Call(method);
}
