/*
 * Drives the host's music service through one object, which is fetched and bound once and kept
 * until release. Playing takes three host calls in order: path, volume, start.
 */
#include "platform/native_music_tools.h"

#include "framework/tips.h"
#include "text/platform.h"
#include "util/misc_utils.h"

void NativeMusicTools::OnFirstUse() {
  Listen("SetStopTimerFail", [] { tips::Alert({.text = text::kStopTimerFailed}); });
  Init();
}

void NativeMusicTools::Init() {
  // A second call ends here, so the service is not bound twice.
  if (nbObj_) return;
  nbObj_ = engine::HostClass(host_class::Music()).CallStatic<engine::HostObject>("GetInstance");
  nbObj_.Call("BindService");
}

void NativeMusicTools::PlayMusic(const std::string& musicName) const {
  nbObj_.Call("SetMusicPath", musicName);
  SetMusicVolume(1);
  ContinuePlay();
}

void NativeMusicTools::StopMusic(bool isClearTimer) const {
  nbObj_.Call("StopMusic");
  if (isClearTimer) ClearStopTimer();
}

void NativeMusicTools::SetStopTimer(int64_t stopMillionSeconds, int32_t endType,
                                    const std::string& param) const {
  // The host takes the time left, not a time stamp: a stop at 1,060,000 with the clock at
  // 1,000,000 gives 60,000 milliseconds.
  const int64_t now = MiscUtils::GetMillisecondsTimeStampByDateTime(LocalNow());
  nbObj_.Call("SetTimer", stopMillionSeconds - now, endType, param);
}

void NativeMusicTools::ReleaseMusicPlayer() {
  // The unbinding comes first, since destroying the object ends this component and its host handle
  // too.
  nbObj_.Call("UnBindService");
  object().DestroyNow();
}
