// Red dots. Game logic only sets flags, which outlast the run; the badges that depend on them follow.
#pragma once

#include <map>
#include <vector>

#include "framework/red_type.h"
#include "framework/singleton.h"

/// A badge. Its dot shows while any of its types is on.
class RedItem : public Component {
 public:
  /// It does this by itself when it starts; an owner that adds types later does it again.
  void RegistRedItem();
  void SetData(bool bRedDot, bool bForceRefresh);
  const std::vector<RedType>& GetRedTypes() const { return redTypes; }

  Ref<SceneObject> Go_RedDot;
  std::vector<RedType> redTypes;

 protected:
  void Start() override { RegistRedItem(); }
  void OnDestroy() override;

 private:
  bool bCachedRedDot_ = false;

  TEMPLATE_FIELDS(RedItem, Component, Go_RedDot, redTypes)
};

class RedManager final : public Singleton<RedManager> {
 public:
  /// Until then no flag can be set, and all read as off.
  void Init() { initialised_ = true; }

  void SetRed(RedType redType, bool isShow);
  bool Check(RedType redType) const;
  bool Check(const std::vector<RedType>& redTypes) const;
  /// Brings every badge into line with the stored flags.
  void GetRedAll();

  /// `country` is a `CountryEnum`, and must be a playable one.
  template <class Country>
  static RedData GetCountryRed(Country country) {
    return RedDataOf(static_cast<int>(country));
  }

  void RegisterRedDot(const std::vector<RedType>& redTypes, RedItem& item);
  void RegisterRedDot(RedType redType, RedItem& item);
  void UnRegisterRedDot(RedItem& item);
  void NotifyAll(RedType redType);

 private:
  friend Singleton;
  RedManager() = default;
  static RedData RedDataOf(int countryId);

  bool initialised_ = false;
  std::map<RedType, std::vector<Ref<RedItem>>> redObjDict_;
};
