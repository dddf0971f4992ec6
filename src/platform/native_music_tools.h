// The bridge to the phone's background music service.
#pragma once

#include <string>

#include "platform/bridge.h"

// The calls below use the host object without testing it, so `Init` must have bound the service
// first; `OnFirstUse` sees to that.
class NativeMusicTools : public Bridge<NativeMusicTools> {
 public:
  static constexpr const char* kName = "NativeMusicTools";

  void Init();

  void PlayMusic(const std::string& musicName) const;
  // Starts the path that was set last; `PlayMusic` ends with this call after setting a new one.
  void ContinuePlay() const { nbObj_.Call("PlayMusic"); }
  void PauseMusic() const { nbObj_.Call("PauseMusic"); }
  // With false, a stop timer set earlier is left as it is.
  void StopMusic(bool isClearTimer) const;
  // `PlayMusic` puts this back to 1, so another volume has to be set again after each new track.
  void SetMusicVolume(float v) const { nbObj_.Call("SetVolume", v); }
  void SetMusicLooping(bool isLooping) const { nbObj_.Call("SetMusicLoop", isLooping); }
  int GetMusicLength() const { return nbObj_.Call<int32_t>("GetLength"); }
  void SeekToPosition(int32_t millionSec) const { nbObj_.Call("SeekToPosition", millionSec); }

  /// `stopMillionSeconds` is a time stamp in milliseconds.
  void SetStopTimer(int64_t stopMillionSeconds, int32_t endType, const std::string& param) const;
  void ClearStopTimer() const { nbObj_.Call("ClearTimer"); }

  /// The next `Instance` binds anew.
  void ReleaseMusicPlayer();

 protected:
  void OnFirstUse() override;

 private:
  engine::HostObject nbObj_;
};
