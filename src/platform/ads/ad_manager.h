// The game's one way to adverts.
#pragma once

#include "framework/singleton.h"

class AdManager final : public Singleton<AdManager> {
 public:
  void Init() { isEnable_ = true; }
  bool IsEnable() const { return isEnable_; }
  void SetIsEnable(bool enable) { isEnable_ = enable; }

 private:
  friend Singleton;
  AdManager() = default;

  bool isEnable_ = false;
};
