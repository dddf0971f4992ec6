#include "app/guide_node.h"
#include "engine/script/script_domain.h"
#include "framework/hot_fix_base.h"
#include "framework/loading_page.h"
#include "framework/node_manager.h"
#include "support/updates.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char* kGiftNode = R"(
  <NodeAdapter name="GiftNode" at="fill" script="VurnHotFix.GiftNode"><Image name="btnGift" size="400"/></NodeAdapter>)";

class HotFix : public GameTest {
 protected:
  std::string Assembly(const std::string& version) {
    return *engine::ReadFile(engine().assetsFolder() / "../bin" / ("hot_fix_" + version + ".dll"));
  }
  void Offer(const std::string& assembly) {
    OfferBundles(*this, "1.0.1",
                 {{"commonresources/hotfix", {{"vurnhotfix.bytes", assembly}}},
                  {"uiresources/node/giftnode", {{"giftnode.xml", kGiftNode}}}});
  }
  std::filesystem::path Downloaded() const {
    return GlobalVariableUtils::AssetBundleFolderPath() / "commonresources/hotfix";
  }
};

TEST_F(HotFix, WithoutOneTheRuntimeIsNotStarted) {
  const bool startedByAnotherTest = engine::ScriptDomain::IsRuntimeStarted();
  signIn();
  EXPECT_EQ(engine::ScriptDomain::IsRuntimeStarted(), startedByAnotherTest);
}

TEST_F(HotFix, ItsNodesComponentsAndHandlersLiveBesideTheNativeOnes) {
  Offer(Assembly("FIRST"));
  signIn();
  LoadingPage::OpenLoadingPage();
  EXPECT_TRUE(isShown("first curtain") && !isShown("LoadingPage"));
  EXPECT_TRUE(isShown("first found created"));

  tap("GiftNode/btnGift");
  EXPECT_TRUE(isShown("first click on btnGift"));
  EXPECT_THAT(takeErrors(), ElementsAre(HasSubstr("NullReferenceException")));
  tap("GiftNode/btnGift");
  waitUntilGone("GiftNode");
  find("first closing")->DestroyNow();
  EXPECT_FALSE(isShown("first closing"));
}

TEST_F(HotFix, StaticAndInstanceOperationsAreDiverted) {
  Offer(Assembly("FIRST"));
  signIn();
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
  EXPECT_TRUE(isShown("first curtain"));
  waitFor("MainNode");
  LoadingPage::OpenLoadingPage();
  EXPECT_TRUE(isShown("second curtain"));
}

TEST_F(HotFix, ABundleThatIsNotTheManifestsIsNeverLoaded) {
  Offer(Assembly("FIRST"));
  signIn();
  engine::WriteFile(Downloaded(), pack::MakeZip({{"vurnhotfix.bytes", Assembly("SECOND")}}));
  restart();
  EXPECT_FALSE(HotFixDomain());
  waitForHub();
  LoadingPage::OpenLoadingPage();
  EXPECT_TRUE(isShown("first curtain"));
}

TEST_F(HotFix, WhatIsNoAssemblyIsLoggedAndTheGameGoesOn) {
  Offer("not an assembly");
  signIn();
  EXPECT_FALSE(HotFixDomain());
  EXPECT_THAT(takeErrors(), ElementsAre(HasSubstr("BadImageFormatException")));
}

}  // namespace
