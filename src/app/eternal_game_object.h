// The root object: it starts the app, hosts the routines that outlive screens, and watches the network
// and the back key.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/prelude.h"

struct Location;

class EternalGameObject : public Component {
 public:
  /// Builds the first scene in the running engine, with the current `AppSettings`. Throws when it is missing.
  static void Launch();
  static Ref<EternalGameObject> Instance();
  /// Lets the play screens reach the levels through their hooks, as `Launch` does.
  static void ConnectPlayHooks();

  /// Looks for the device, and then sends the report on it.
  static void GetLocation();
  static void ReportPhoneInfo(const std::optional<Location>& location);
  /// In words that need neither the language table nor much else, for that may be what is damaged. Then the
  /// game ends, and the next start fetches the bundles again.
  void TellOfDamage();

  // The canvas follows the window, so these are read afresh each time.
  static float CanvasWidth() { return Screen::Width(); }
  static float CanvasHeight() { return Screen::Height(); }
  static float CanvasWidthScale() { return CanvasWidth() / PixelWidth; }
  static float CanvasHeightScale() { return CanvasHeight() / PixelHeight; }
  /// 1 when the canvas keeps the reference height, and 0 when it keeps the width.
  static float CanvasMatchMethod();
  static constexpr int PixelWidth = Screen::kReferenceWidth;
  static constexpr int PixelHeight = Screen::kReferenceHeight;
  static constexpr float ScreenToCanvasScale = 1;

  Ref<SceneObject> rootCanvas;
  bool FirstRun = false;
  /// True while the connection is lost.
  bool IsInterNet = false;

  // For hot fixes; the game itself uses none of these.
  bool IsCheckNetDelay = true;
  float CurrentDelayTime = 0;
  Callback<bool> onApplicationFocusListener;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  double NextWork() const override;
  void OnDisable() override;
  /// Back in front, the game asks for the holdings: another device of the same account may have changed them.
  void OnFocus(bool hasFocus) override;

 private:
  void RefreshFirstRun();
  void WatchConnectivity();
  void OnDamage(const std::string& file);
  /// Once a run: otherwise every start would be a first one, without a word why.
  void TellCannotSave(const std::filesystem::path& store);
  /// The start page cannot open, so nothing else would fetch what is damaged: its own bundle may be it.
  Routine RepairDamaged();

  bool toldOfDamage_ = false;

  TEMPLATE_FIELDS(EternalGameObject, Component, rootCanvas)
};
