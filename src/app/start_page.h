// The only page of the running app. It carries start-up from the first frame to the login: the server's
// status, the package's version, the resources, the first run's agreement and guide, and the services.
#pragma once

#include <optional>
#include <string>

#include "app/manifest.h"
#include "app/start_page_update_pnl.h"
#include "framework/page.h"
#include "protocol/envelopes.h"

class StartPage : public Page {
 public:
  static Ref<StartPage> Instance() { return Shared<Ref<StartPage>>(); }

  void Open() override;

  // The steps, in their order. Each leads to the next, or to a tip that says why not.

  void CheckServerStatus();
  /// Shows the notice; without one, offers to go on unchecked or to quit.
  void ServerMaintain(const std::string& updateContent);
  void RequestAppInfo();
  void CheckLargeVersion(const protocol::Msg_S2C& msg);
  /// An empty address is the channel's.
  Routine CheckNewVersion(std::string bundleUrl);
  void CheckResources(const std::string& bundleUrl) { StartRoutine(CheckNewVersion(bundleUrl)); }
  /// Deletes the downloads that `manifest` does not list.
  static void DeleteObsoleteFiles(const Manifest& manifest);
  /// The resources are up to date: on to the agreement on a first run, and otherwise to the game.
  void ContinueWithVersion(const std::string& version);
  Routine VersionUpdateFinish(std::string version);
  /// Stores nothing that is not a version.
  static void SaveVersionInfo(const std::string& version);
  void InitApp();
  /// False when the tables cannot be read.
  static bool NecessaryInit();
  /// Keeps partial downloads.
  static void RemoveAllApk();
  Routine DelayStartPage();

  /// From here on, a bundle found damaged is no longer fetched again in this run.
  bool HasCheckedResources() const { return hasCheckedResources_; }

  /// The hub tints it.
  Ref<Image> background;
  bool iosRunning = false;
  /// While it is false, an app-info reply is not for start-up but for `appInfoForAbout`.
  bool isStartPage = true;
  Event<const protocol::Msg_S2C&> appInfoForAbout;

 protected:
  void OnCreate() override;
  void Update() override;
  double NextWork() const override { return pendingStep_ ? 0 : INFINITY; }

 private:
  void OnServerStatus(const std::string& answer);
  void OfferPackage(const protocol::RequestAppInfo_S2C& info);
  void UpdateResources(const Manifest& manifest, const std::string& bundleUrl);
  void OfferToSignInAgain();
  /// What lies under the hub after a login belongs to start-up, or to the login before.
  Routine ClearAway();

  /// Start-up stands still until the player answers a tip. Should the tip go unanswered, as all do when the
  /// network returns, `step` runs.
  void Stall(Action step);
  /// The action for such a tip's button.
  Action Resuming(Action step);

  Ref<StartPageUpdatePnl> updatePnl_;
  Ref<SceneObject> splash_, busy_;
  /// Whether a manifest came from the server. It is read once, as it comes, and not kept: some 500 entries
  /// that no later screen reads.
  bool hadManifest_ = false;
  Action pendingStep_;
  bool awaitsAppInfo_ = false;
  bool hasCheckedResources_ = false;

  TEMPLATE_FIELDS(StartPage, Page, background, iosRunning, updatePnl_, splash_, busy_)
};
