#include "platform/desktop/simulated_advert.h"

#include "engine/input/input.h"
#include "engine/main_thread.h"
#include "framework/bundle_manager.h"
#include "framework/translate.h"
#include "text/platform.h"

REGISTER_COMPONENT(SimulatedAdvert);

namespace {

using engine::MainThread;

struct Place {
  const char* templateName;
  SimulatedAdvert::Outcome outcome = SimulatedAdvert::Outcome::Show;
  Ref<SceneObject> shown;
};

Place& PlaceOf(AdType type) {
  struct Places {
    // Indexed by the value of `AdType`, so the order here must match that enum.
    std::array<Place, 3> byType{{{"SimulatedSplash"}, {"SimulatedBanner"}, {"SimulatedVideo"}}};
  };
  return Shared<Places>().byType[static_cast<size_t>(type)];
}

}  // namespace

void SimulatedAdvert::Script(AdType type, Outcome outcome) { PlaceOf(type).outcome = outcome; }

bool SimulatedAdvert::HasFill(AdType type) { return PlaceOf(type).outcome != Outcome::NoFill; }

void SimulatedAdvert::Show(AdType type, const char* network, Audience audience) {
  // Comes first so that an old advert that holds the game restores the time scale before the new
  // one saves it.
  Remove(type);
  Place& place = PlaceOf(type);
  if (place.outcome == Outcome::CompleteAtOnce) {
    MainThread::Post(audience.shown);
    // Posted after `shown`, to be heard second.
    if (type != AdType::Banner) MainThread::Post(Unowned([ended = audience.ended] { ended(true); }));
    return;
  }
  place.shown = BundleManager::Instance().GetGameObject(place.templateName, "Desktop");
  place.shown->Get<SimulatedAdvert>()->Begin(network, std::move(audience));
}

void SimulatedAdvert::Remove(AdType type) {
  if (const Ref<SceneObject> shown = PlaceOf(type).shown) shown->DestroyNow();
}

void SimulatedAdvert::Begin(const char* network, Audience audience) {
  audience_ = std::move(audience);
  caption_->SetText(Translate(text::kSimulatedAdvert, Translate(network)));
  btnVisit_->onClick = audience_.clicked;
  btnClose_->onClick = Bind(this, &SimulatedAdvert::End, false);
  // Only an advert with a running time takes the back key; one that stays leaves it to the game.
  if (seconds_ > 0) engine::Input::CaptureBack(Bind(this, &SimulatedAdvert::End, false));
  if (holdsGame_) {
    timeScaleBefore_ = Clock::TimeScale();
    Clock::SetTimeScale(0);
  }
  // Posted, so that the audience does not hear `shown` while the kit is still inside `Show`.
  MainThread::Post(Bind(this, [this] { audience_.shown(); }));
}

void SimulatedAdvert::Update() {
  if (seconds_ <= 0) return;
  // Unscaled, because an advert that holds the game sets the time scale to 0 and would otherwise
  // never end. With `seconds_` at 6, the slider stands at 0.5 after 3 seconds.
  elapsed_ += Clock::UnscaledDeltaTime();
  if (progress_) progress_->SetValue(elapsed_ / seconds_);
  if (elapsed_ >= seconds_) End(true);
}

void SimulatedAdvert::End(bool completed) {
  object().DestroyNow();
  audience_.ended(completed);
}

void SimulatedAdvert::OnDestroy() {
  // Restoring here covers `Remove` as well as `End`. The value is set only if this advert stopped
  // the clock.
  if (timeScaleBefore_) Clock::SetTimeScale(*timeScaleBefore_);
}
