// The advert that the desktop shows for every network: plainly marked, short, and easy to leave.
#pragma once

#include "engine/prelude.h"
#include "platform/ads/ad_type.h"

class SimulatedAdvert : public Component {
 public:
  enum class Outcome : uint8_t { Show, NoFill, CompleteAtOnce };

  /// What a kit hears, always on a later frame.
  struct Audience {
    Action shown, clicked;
    /// It has gone: true when it ran to its end, false when the player closed it.
    Callback<bool> ended;
  };

  /// For tests: how every advert of that kind turns out from now on. A banner cannot complete; it is only
  /// reported as shown.
  static void Script(AdType type, Outcome outcome);
  static bool HasFill(AdType type);
  /// Replaces the advert of that kind. `network` is the text of its name.
  static void Show(AdType type, const char* network, Audience audience);
  /// Its audience hears nothing more.
  static void Remove(AdType type);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Begin(const char* network, Audience audience);
  void End(bool completed);

  Audience audience_;
  float elapsed_ = 0;
  std::optional<float> timeScaleBefore_;

  Ref<Text> caption_;
  Ref<Button> btnVisit_, btnClose_;
  OptionalRef<Slider> progress_;
  float seconds_ = 0;  ///< 0 for one that stays.
  /// Game time stands still, as it does on a phone behind a video: one network starts the level at once.
  bool holdsGame_ = false;

  TEMPLATE_FIELDS(SimulatedAdvert, Component, caption_, btnVisit_, btnClose_, progress_, seconds_, holdsGame_)
};
