/*
 * Checks how a script assembly that arrives in a bundle is verified, loaded and run beside the
 * native code. Tests sign a prebuilt assembly, offer it on the server and start the game, then
 * look for objects whose names begin with "first" or "second", which tell which assembly created
 * them. Where an assembly is refused, HotFixDomain stays empty, the error says why, and the game
 * still reaches the hub.
 */
#include <dlfcn.h>

#include "app/guide_node.h"
#include "engine/script/script_domain.h"
#include "engine/signature.h"
#include "framework/hot_fix_base.h"
#include "framework/loading_page.h"
#include "framework/node_manager.h"
#include "support/updates.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char* kGiftNode = R"(
  <NodeAdapter name="GiftNode" at="fill" script="VurnHotFix.GiftNode"><Image name="btnGift" size="400"/></NodeAdapter>)";

/// The key that the game trusts, and another.
const engine::SigningKeys& Trusted() {
  // Made once and then kept, so that the public key set by the fixture and the private key used by
  // Signature belong together.
  static const engine::SigningKeys keys = engine::MakeSigningKeys();
  return keys;
}
const engine::SigningKeys& Stranger() {
  static const engine::SigningKeys keys = engine::MakeSigningKeys();
  return keys;
}

class HotFix : public GameTest {
 protected:
  static constexpr const char* kVersion = "1.0.1";

  // The key has to be in the settings before a test starts the game, hence the constructor.
  HotFix() { settings.hotFixPublicKey = Trusted().publicKey; }

  std::string Assembly(const std::string& version) {
    return *engine::ReadFile(engine().assetsFolder() / "../bin" / ("hot_fix_" + version + ".dll"));
  }
  void Offer(const std::string& assembly) { Offer({{"vurnhotfix.bytes", assembly}, Signature(assembly)}); }
  // Takes the entries as they are, so that a test can leave out the signature or supply a wrong
  // one; the overload above adds a valid one.
  void Offer(const BundleEntries& hotFix) {
    OfferBundles(
        *this, kVersion,
        {{"commonresources/hotfix", hotFix}, {"uiresources/node/giftnode", {{"giftnode.xml", kGiftNode}}}});
  }
  static BundleEntries::value_type Signature(const std::string& assembly,
                                             const engine::SigningKeys& keys = Trusted(),
                                             const std::string& version = kVersion) {
    // The signature covers the version together with the assembly, so the same bytes signed for
    // 1.0.0 do not pass as 1.0.1.
    return {"vurnhotfixsig.bytes", engine::Sign(keys.privateKey, engine::ForVersion(version, assembly))};
  }
  std::filesystem::path Downloaded() const {
    return GlobalVariableUtils::AssetBundleFolderPath() / "commonresources/hotfix";
  }
};

TEST_F(HotFix, WithoutOneTheRuntimeIsNotStarted) {
  // The runtime belongs to the process and an earlier test may have started it, so only a change
  // counts. With RTLD_NOLOAD, dlopen returns a handle only for a library that is already loaded.
  const bool startedByAnotherTest = engine::ScriptDomain::IsRuntimeStarted();
  signIn();
  EXPECT_EQ(engine::ScriptDomain::IsRuntimeStarted(), startedByAnotherTest);
  // Nor is its library loaded, which the loader would otherwise map and relocate before the game starts.
  if (!startedByAnotherTest) EXPECT_EQ(dlopen("libmonosgen-2.0.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(HotFix, ItsNodesComponentsAndHandlersLiveBesideTheNativeOnes) {
  Offer(Assembly("FIRST"));
  signIn();
  LoadingPage::OpenLoadingPage();
  EXPECT_TRUE(isShown("first curtain") && !isShown("LoadingPage"));
  EXPECT_TRUE(isShown("first found created"));

  tap("GiftNode/btnGift");
  EXPECT_TRUE(isShown("first click on btnGift"));
  // The exception in the script's click handler is logged and goes no further: the button still
  // works, and the second tap closes the node.
  EXPECT_THAT(takeErrors(), ElementsAre(HasSubstr("NullReferenceException")));
  tap("GiftNode/btnGift");
  waitUntilGone("GiftNode");
  find("first closing")->DestroyNow();
  EXPECT_FALSE(isShown("first closing"));
}

TEST_F(HotFix, StaticAndInstanceOperationsAreDiverted) {
  Offer(Assembly("FIRST"));
  signIn();
  // OpenGuideNode is static and the script receives its argument; the init that is checked next is
  // diverted on an instance.
  GuideNode::OpenGuideNode("1.2.3");
  EXPECT_TRUE(isShown("first guide for 1.2.3"));
  EXPECT_TRUE(isShown("first init of GuideNode"));
  EXPECT_TRUE(isShown("GuideNode"));
}

TEST_F(HotFix, TheSecondLoadTakesANewerAssemblyIntoUse) {
  Offer(Assembly("FIRST"));
  signIn();
  Offer(Assembly("SECOND"));
  restart();
  LoadingPage::OpenLoadingPage();
  // Right after the restart the assembly downloaded earlier is still in use. The newer one takes
  // over at the second load, once MainNode is up.
  EXPECT_TRUE(isShown("first curtain"));
  waitFor("MainNode");
  LoadingPage::OpenLoadingPage();
  EXPECT_TRUE(isShown("second curtain"));
}

TEST_F(HotFix, ABundleThatIsNotTheManifestsIsNeverLoaded) {
  Offer(Assembly("FIRST"));
  signIn();
  // Replaces the downloaded bundle with one that the manifest does not list. It must not be loaded
  // at the start, and by the time the hub opens the one from the server is in use again.
  engine::WriteFile(Downloaded(), pack::MakeZip({{"vurnhotfix.bytes", Assembly("SECOND")}}));
  restart();
  EXPECT_FALSE(HotFixDomain());
  waitForHub();
  LoadingPage::OpenLoadingPage();
  EXPECT_TRUE(isShown("first curtain"));
}

TEST_F(HotFix, OnlyWhatTheTrustedKeySignedIsRun) {
  const std::string assembly = Assembly("FIRST");
  std::string changed = assembly;
  // Flips a single bit and keeps the length, so that only the signature can give the change away.
  changed[changed.size() / 2] ^= 1;
  const std::pair<const char*, BundleEntries> refused[] = {
      {"not signed", {{"vurnhotfix.bytes", assembly}}},
      {"not that of the trusted key", {{"vurnhotfix.bytes", assembly}, Signature(assembly, Stranger())}},
      {"not that of the trusted key", {{"vurnhotfix.bytes", changed}, Signature(assembly)}},
      {"not that of the trusted key", {{"vurnhotfix.bytes", assembly}, {"vurnhotfixsig.bytes", "short"}}},
      // Made for another version, or before the version was signed, it is not served again with this one.
      {"for version 1.0.1", {{"vurnhotfix.bytes", assembly}, Signature(assembly, Trusted(), "1.0.0")}},
      {"for version 1.0.1",
       {{"vurnhotfix.bytes", assembly},
        {"vurnhotfixsig.bytes", engine::Sign(Trusted().privateKey, assembly)}}},
  };
  // Gets the first start over with, so that each restart in the loop reaches the hub without a
  // tap.
  signIn();
  for (const auto& [fault, hotFix] : refused) {
    Offer(hotFix);
    restart();
    waitForHub();
    EXPECT_FALSE(HotFixDomain()) << fault;
    EXPECT_THAT(takeErrors(), Contains(HasSubstr(fault))) << fault;
  }
  settings.hotFixPublicKey = "";
  // The assembly is correctly signed this time: without a key it is refused, not run unchecked.
  Offer(assembly);
  restart();
  waitForHub();
  EXPECT_FALSE(HotFixDomain());
  EXPECT_THAT(takeErrors(), Contains(HasSubstr("no key to check it with is set")));
}

TEST_F(HotFix, WhatIsNoAssemblyIsLoggedAndTheGameGoesOn) {
  // The text is properly signed, so it passes that check and it is the runtime that turns it down.
  Offer("not an assembly");
  signIn();
  EXPECT_FALSE(HotFixDomain());
  EXPECT_THAT(takeErrors(), ElementsAre(HasSubstr("BadImageFormatException")));
}

}  // namespace
