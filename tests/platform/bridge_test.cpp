/*
 * Exercises the calls that the game makes to its host and the answers that come back, with
 * DesktopHost standing in the host's place. A call goes out with typed arguments and returns at
 * once, while an answer is addressed by receiver and method name, carries text, and is heard on a
 * later frame. A test serves, scripts or withdraws what the host offers before it makes the calls,
 * and reads logged failures with takeErrors.
 */
#include <sanitizer/allocator_interface.h>

#include "engine/device/device.h"
#include "platform/host_player.h"
#include "platform/third_party_sdk_manager.h"
#include "support/hosted_test.h"
#include "util/packaged_files.h"

using engine::Device, engine::HostBridge, engine::HostCall, engine::HostError, engine::HostObject,
    engine::HostValue;
using testing::ElementsAre;

namespace {

using BridgeTest = HostedTest;

// Listens and looks up its host object on first use, so the host must serve GetInstance before the
// first Instance(). The later uses in the test add no second lookup.
struct EchoTools : Bridge<EchoTools> {
  static constexpr const char* kName = "EchoTools";

  void OnFirstUse() override {
    // std::stoi throws on a text that is no number, which is how the test gets a listener that
    // fails.
    Listen("Heard", Bind(this, [this](const std::string& text) { heard.push_back(std::stoi(text)); }));
    echo = GetHostInstance("Echo");
  }

  HostObject echo;
  std::vector<int> heard;
};

TEST_F(BridgeTest, CallsAreTypedAndAnswersComeOnALaterFrame) {
  DesktopHost& host = DesktopHost::Install();
  host.ServeValue("Echo", "GetInstance", HostObject{"Echo"});
  host.Serve("Echo", "Say", [](const HostCall& call) -> HostValue {
    HostBridge::Answer("Nobody", "Heard", "0");
    HostBridge::Answer("EchoTools", "Unknown", "0");
    HostBridge::Answer("EchoTools", "Heard", call.Arg<std::string>(0));
    return true;
  });
  // The scripted answer stands in for the served handler once, so "1" is never sent back and never
  // heard.
  host.ScriptNext("Echo", "Say", [](const HostCall&) { return false; });

  const HostObject echo = EchoTools::Instance().echo;
  EXPECT_FALSE(echo.Call<bool>("Say", "1"));
  EXPECT_TRUE(echo.Call<bool>("Say", "no number"));
  echo.Call("Say", "2");
  // The handler reads its argument as a string, so an int makes the call throw.
  EXPECT_THROW(echo.Call("Say", 3), HostError);
  EXPECT_THROW(echo.Call("Shout"), HostError);
  EXPECT_THAT(EchoTools::Instance().heard, ElementsAre());
  step();
  EXPECT_THAT(EchoTools::Instance().heard, ElementsAre(2));
  // The one error is from "no number", whose listener threw. Answers to an unknown receiver or
  // method log nothing, and the 2 that followed was still heard.
  EXPECT_EQ(takeErrors().size(), 1u);
  EXPECT_THAT(host.CallsTo("GetInstance"),
              ElementsAre(testing::Field(&HostCall::args, ElementsAre(HostValue("EchoTools")))));
}

TEST_F(BridgeTest, PackagedFilesAreConfinedToTheAssets) {
  const auto assets = engine().assetsFolder();
  EXPECT_TRUE(PackagedFiles::FileExistByStreaming("jar:file://" + assets.parent_path().string() +
                                                  "!/assets/.channel"));
  EXPECT_TRUE(PackagedFiles::GetFileByStreaming(assets / "AssetBundle/Android/Bundle.txt"));

  const auto secret = dataFolder() / "secret";
  engine::WriteFile(secret, "hush");
  // The secret exists, so a refusal cannot come from a missing file. It is tried by its full path
  // and relative to the assets, and then the assets folder itself, which is no file.
  for (const std::string path : {secret, secret.lexically_relative(assets), assets}) {
    EXPECT_FALSE(PackagedFiles::FileExistByStreaming(path)) << path;
    EXPECT_FALSE(PackagedFiles::GetFileByStreaming(path)) << path;
  }
}

TEST_F(BridgeTest, TheDesktopHasAnIdAndAClipboardButNoTelephone) {
  ThirdPartySdkManager::Instance().CopyToClipboard("你好");
  EXPECT_EQ(Device::Clipboard(), "你好");
  EXPECT_EQ(HostPlayer::GetAndroidId(), Device::UniqueId());
  EXPECT_EQ(HostPlayer::GetDeviceIMEI_IDFA(), "");
  bool refused = false;
  // The refusal is expected before OpenAddress returns, as no frame runs before the check.
  Device::OpenAddress("file:///bin/sh", Bind(this, [&] { refused = true; }));
  EXPECT_TRUE(refused);
}

TEST_F(BridgeTest, AMissingClassIsLoggedAndGivesNothing) {
  DesktopHost::Install().Withdraw(host_class::kPlayer);
  EXPECT_FALSE(HostPlayer::CurrentActivity());
  EXPECT_THAT(takeErrors(),
              ElementsAre(testing::StartsWith("Could not get class field currentActivity"), testing::_));
  // Calls on the missing class return instead of throwing, and a typed one gives its type's empty
  // value, here false.
  EXPECT_FALSE(HostPlayer::Singleton().CallStatic<bool>("any", 1));
  HostPlayer::Singleton().CallStatic("any");
  EXPECT_EQ(ThirdPartySdkManager::Instance().GetDeviceOAID(), "");
  EXPECT_EQ(takeErrors().size(), 3u);
}

TEST_F(BridgeTest, TheDesktopHostServesEachMemberInLittleOfTheHeapAndScriptedAnswersInTurn) {
  DesktopHost host;
  constexpr int kMembers = 100;
  // The suite runs under a sanitizer, whose allocator counts what is held.
  const size_t before = __sanitizer_get_current_allocated_bytes();
  // The host was built before the count was taken, so only the members weigh in. With 100 of them
  // the limit is about 25,600 bytes.
  for (int i = 0; i < kMembers; ++i) host.ServeValue("Tools", fmt::format("m{}", i), i);
  // Its node in the class's map, with the handler and the value it gives. Some 150 members are served on the
  // desktop, and room for scripted answers, which only tests give, took some 600 bytes more for each.
  EXPECT_LE((__sanitizer_get_current_allocated_bytes() - before) / kMembers, 256u);

  // Scripted answers are used up in order before the served one: m7 gives -1, then -2, then its
  // own 7.
  for (const int scripted : {-1, -2})
    host.ScriptNext("Tools", "m7", [scripted](const HostCall&) { return scripted; });
  std::vector<HostValue> answers;
  for (int call = 0; call < 3; ++call)
    answers.push_back(host.Invoke(HostCall{.className = "Tools", .member = "m7"}));
  EXPECT_THAT(answers, ElementsAre(HostValue(-1), HostValue(-2), HostValue(7)));
}

}  // namespace
