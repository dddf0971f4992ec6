// The whole app, against a real local server of its own.
//
//   TEST_F(GameTest, TheMenuOpens) {
//     signIn();
//     tap("MainNode/btnMenu");
//     screenshot("menu");
//   }
//
// With PELMORA_LANGUAGE=English it runs in English.
#pragma once

#include <optional>

#include <gmock/gmock.h>

#include "protocol/envelope.pb.h"
#include "protocol/envelopes.h"
#include "server/local_server.h"
#include "support/driver.h"
#include "util/app_settings.h"

class Game : public Driver {
 public:
  Game();
  ~Game() override;

  /// Starts the app. On a new install it comes to rest at the agreement.
  void launch();
  /// Stops the app and starts it again, on the same data and the same server.
  void restart();
  /// Starts the app for a player who is past the agreement and the guide, and waits for the hub.
  void signIn();
  /// Until a login is complete, the hub has settled and its greeting is gone.
  void waitForHub();

  server::LocalServer& server() { return *server_; }
  server::Traffic& traffic() { return server_->traffic(); }
  const std::filesystem::path& serverFolder() const { return serverFolder_.path(); }
  /// The requests with this id that have reached the server, oldest first.
  std::vector<protocol::Msg_C2S> received(protocol::ProtoId id);
  /// Gives the signed-in player these, on the server and in the client.
  void setHoldings(const server::Holdings& holdings);
  /// What the client believes; compare it with `server().GetHoldings()`.
  static server::Holdings clientHoldings();

  /// The text of the tip on show; empty when there is none.
  std::string tipText();
  void closeTips();

  /// Holds the next such request back at the server while frames go on, until `releaseStalled`.
  void stallNext(server::Target target);
  /// Has the server serve the next such request at once, but hold its reply back until `releaseStalled`.
  void holdReplyToNext(server::Target target);
  /// Waits for the request or its reply to be held, and lets it go on.
  void releaseStalled();
  /// Empties the server's log of requests and the host's record of calls, so that a long run measures the
  /// game and not what the rig keeps of it.
  void forgetRecords();

  /// Change them before `launch`.
  AppSettings settings;

 protected:
  void beforeFrame() override;

 private:
  void waitForSocket();

  TemporaryFolder serverFolder_;
  std::optional<server::LocalServer> server_;
  bool isHubOpen_ = false;
  int framesSent_ = 0;
  size_t framesReceived_ = 0;
};

struct GameTest : testing::Test, Game {};

/// English if PELMORA_LANGUAGE says so; otherwise the language stays as it is.
void UseLanguageOfTheRun();
