// The bridge that makes the phone vibrate. Before `Init` it does nothing.
#pragma once

#include <vector>

#include "platform/bridge.h"

class NativeShockTools : public Bridge<NativeShockTools> {
 public:
  static constexpr const char* kName = "NativeShockTools";
  static constexpr int32_t kNoRepeat = -1;

  void Init() { nbObj_ = GetHostInstance(host_class::Vibration()); }

  /// Pauses and vibrations in turn, in milliseconds; the pattern repeats from `index`.
  void CallShock(const std::vector<int64_t>& mpattern, int32_t index) const {
    if (nbObj_) nbObj_.Call("StartShock", mpattern, index);
  }
  void CallShock(int64_t mpattern, int32_t index) const {
    CallShock(std::vector<int64_t>{0, mpattern}, index);
  }
  void CallShockBothPlat(int64_t androidTime, int iosShockMode) const { CallShock(androidTime, kNoRepeat); }

  // For iOS only.
  void CallShock(int shockMode) const {}
  void GameCallShock() const {}

 private:
  engine::HostObject nbObj_;
};
