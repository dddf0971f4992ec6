/*
 * Tests the framework without an account or a server: nodes and their closing, the back key, tips,
 * the spinner, pages, badges, text fields and the packed templates. The fixture builds a canvas
 * with a page manager and opens a bare page, because nodes need a page to hold them. Tests then
 * open nodes, send input through the driver and let frames pass. Closing takes time, so many
 * checks are made twice, right after the call and again once the node is gone.
 */
#include <gmock/gmock.h>

#include "account/agreement_node.h"
#include "engine/input/hit_tester.h"
#include "engine/input/input.h"
#include "framework/back_key.h"
#include "framework/common_bundles.h"
#include "framework/loading_pnl.h"
#include "framework/page_manager.h"
#include "framework/red_manager.h"
#include "framework/secondary_window.h"
#include "framework/template_loader.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "platform/desktop/desktop_host.h"
#include "support/driver.h"
#include "support/game.h"
#include "text/agreement.h"
#include "text/server_errors.h"

namespace {

namespace fs = std::filesystem;

// Asks for the back key in each frame. It stands in the canvas because no game screen is there to
// do so.
class BackKeyListener : public Component {
  void Update() override { BackKey::GetTouchEscape(); }
};

/// The framework by itself, with a bare page and templates of the test's own.
class FrameworkTest : public testing::Test, public Driver {
 protected:
  FrameworkTest() {
    DesktopHost::Install();
    // The bundles come before the page and the nodes, which are built from their templates.
    CommonBundles::Current().LoadNecessaryBundle();
    UseLanguageOfTheRun();
    const Ref<SceneObject> canvas = SceneObject::Create("canvas");
    canvas->rect().Fill();
    canvas->Add<Image>()->SetColor(Color::Rgb(0x3D9BE9));
    canvas->Add<BackKeyListener>();
    const Ref<SceneObject> pages = SceneObject::Create("pages", canvas);
    pages->rect().Fill();
    pages->Add<PageManager>()->OpenPage("Page");
  }

  Ref<Node> Open(const OpenOptions& options = {}) { return NodeManager::OpenNode<TestNode>(options); }
  // Gives a second node of another type, to lie above the one from Open.
  Ref<Node> OpenTerms() {
    AgreementNode::ShowAgreement(text::kTermsTitle, text::kTermsContent);
    return NodeManager::GetNode<AgreementNode>();
  }
};

TEST_F(FrameworkTest, TheCurrentNodeIsNeverAClosingOne) {
  const Ref<Node> lower = Open();
  const Ref<Node> upper = OpenTerms();
  screenshot("agreement");
  EXPECT_EQ(NodeManager::currentNode(), upper);

  int closings = 0;
  upper->closeAction = Bind(this, [&] { ++closings; });
  tap("AgreementNode/btnSure");
  // The node still exists while it closes, but it no longer counts as the current one.
  EXPECT_TRUE(upper);
  EXPECT_EQ(NodeManager::currentNode(), lower);
  // Closing a node that is already closing must not run its action again, so the count stays at 1.
  upper->Close();
  lower->Close();
  EXPECT_FALSE(NodeManager::currentNode());
  runFor(1);
  EXPECT_FALSE(upper || lower);
  EXPECT_EQ(closings, 1);
}

TEST_F(FrameworkTest, ClosingAnotherNodeLeavesTheCurrentOne) {
  const Ref<Node> lower = Open();
  const Ref<Node> upper = OpenTerms();
  runFor(1);
  lower->Close(false);
  EXPECT_EQ(NodeManager::currentNode(), upper);
}

TEST_F(FrameworkTest, ReopeningNeverLeavesTheScreenEmpty) {
  const Ref<Node> node = Open();
  runFor(1);
  // Asking to close the last node while reopening that very node must keep it, or nothing would be
  // left on the screen.
  EXPECT_EQ(Open({.isCloseLastNode = true}), node);
  runFor(1);
  ASSERT_TRUE(node);

  node->Close();
  // Opened while the old one is still closing, the node must be a new one and must outlive it.
  const Ref<Node> again = Open();
  runFor(1);
  EXPECT_FALSE(node);
  EXPECT_TRUE(again && again == NodeManager::currentNode());
}

TEST_F(FrameworkTest, OneBackPressClosesOneThing) {
  const Ref<Node> node = Open();
  const Ref<SceneObject> popup = node->object().Find("popup");
  runFor(1);
  popup->SetActive(true);
  bool cancelled = false;
  // Three things now lie on each other: the question, the popup and the node. Each press may close
  // only the topmost.
  tips::Ask({.text = text::kQuitQuestion, .title = text::kTermsTitle, .onCancel = Bind(this, [&] {
                                                                        cancelled = true;
                                                                      })});
  screenshot("choice");

  const auto pressBack = [&] {
    // The pause lets one closing finish before the next press.
    back();
    runFor(0.5);
  };
  pressBack();
  EXPECT_TRUE(cancelled && popup->activeSelf());
  screenshot("popup");
  pressBack();
  EXPECT_TRUE(node && !popup->activeSelf());

  // Hidden behind its own back, it must still hand the key back.
  popup->SetActive(true);
  popup->SetActive(false);
  pressBack();
  EXPECT_FALSE(node);
}

TEST_F(FrameworkTest, PopupsThatOverlapGiveTheBackKeyBack) {
  const Ref<Node> node = Open();
  const Ref<SceneObject> first = node->object().Find("popup");
  const Ref<SceneObject> second = Instantiate(*first, node->object());
  for (const auto& popup : {first, second}) popup->SetActive(true);
  for (const auto& popup : {first, second}) {
    // In the second round the first popup is already hidden, yet the key must stay with the other.
    // The node gets it back only after both are gone.
    EXPECT_FALSE(node->isRespondDeviceKeyboard);
    popup->SetActive(false);
  }
  EXPECT_TRUE(node->isRespondDeviceKeyboard);
}

TEST_F(FrameworkTest, OnlyThePlayerSetsOffAQuittingTip) {
  tips::AlertOffline();
  tips::Notice(text::kOk);
  screenshot("alert");
  // The alert has precedence, so the notice must not cover it.
  EXPECT_FALSE(isShown("SimpleTip"));
  // The question takes the place of the alert. Being replaced must not run the alert's action,
  // which would quit the game.
  tips::Ask({.text = text::kQuitQuestion});
  EXPECT_FALSE(engine().quitting());

  tips::AlertOffline();
  tap("AlertTip/btnSure");
  EXPECT_TRUE(engine().quitting());
}

TEST_F(FrameworkTest, ATipsActionMayOpenTheNextTip) {
  // The action opens a tip while its own is closing. The new one must stay and only the old one
  // go.
  tips::Alert({.text = "first", .onConfirm = [] { tips::Notice(text::kPressAgainToQuit); }});
  back();
  screenshot("notice");
  EXPECT_TRUE(isShown("SimpleTip") && !isShown("AlertTip"));
  waitUntilGone("SimpleTip", 2);
}

TEST_F(FrameworkTest, AnErrorTipShowsTheTablesTextOrTheCode) {
  tips::NoticeError(1005);
  step(1);
  EXPECT_EQ(textOf("SimpleTip/describeTxt"), Translate(text::kServerErrorNoGold));
  // Makes sure that the table had a text; an untranslated key would pass the check above.
  EXPECT_NE(textOf("SimpleTip/describeTxt"), text::kServerErrorNoGold);
  // No text belongs to this code, so the number itself is shown.
  tips::NoticeError(4242);
  step(1);
  EXPECT_EQ(textOf("SimpleTip/describeTxt"), "4242");
}

TEST_F(FrameworkTest, ANoticeGoesAtATapThatStillLandsBeneathIt) {
  const Ref<Node> node = Open();
  runFor(1);
  // Measured before the notice appears, so the tap below goes to the button's place whatever lies
  // above it.
  const Vec2 close = find("TestNode/header/btnClose")->rect().worldBounds().center();
  tips::Notice(text::kOk);
  runFor(0.2);
  const Vec2 bubble = find("SimpleTip/bubble")->rect().worldBounds().center();
  // The bubble is hit like any other object, so it is the tap elsewhere that has to reach the node
  // beneath.
  EXPECT_TRUE(engine::HitTester().At(bubble)->IsWithin(*find("SimpleTip")));

  tapAt(close);
  runFor(1);
  EXPECT_FALSE(isShown("SimpleTip"));
  EXPECT_FALSE(node);
}

TEST_F(FrameworkTest, TheSpinnerBlocksAtOnceShowsLateAndGivesUp) {
  Open();
  LoadingPnl::OpenLoadingPnl("", 0.5f);
  // The spinner covers the screen from the start, while its visible part waits for the delay of
  // half a second.
  EXPECT_TRUE(isShown("LoadingPnl") && !isShown("LoadingPnl/main"));
  // The driver refuses to tap what is covered, which proves that the input is blocked.
  EXPECT_THROW(tap("TestNode/header/btnClose"), std::runtime_error);
  screenshot("spinner");
  EXPECT_TRUE(isShown("LoadingPnl/main"));
  // Nothing closes the spinner here; it has to go by itself.
  waitUntilGone("LoadingPnl", 4);
}

TEST_F(FrameworkTest, TheCurtainReplacesThePageWithItsNodes) {
  const Ref<Node> node = Open();
  PageManager::Instance()->OpenPageWithLoading("Page");
  screenshot("curtain");
  waitUntilGone("LoadingPage");
  EXPECT_FALSE(node);
  EXPECT_TRUE(PageManager::Instance()->CurrentPage());
}

TEST_F(FrameworkTest, WithoutAPageNoNodeOpens) {
  PageManager::Instance()->DestroyCurPage();
  // One frame, so that the page is really gone before a node is asked for.
  step();
  EXPECT_FALSE(Open());
  EXPECT_THAT(takeErrors(), testing::ElementsAre(testing::HasSubstr("there is no page to hold it")));
}

TEST_F(FrameworkTest, ABadgeShowsWhileAnyOfItsFlagsIsOn) {
  RedManager& red = RedManager::Instance();
  red.Init();
  red.SetRed(RedType::Menu_Sign, true);
  Open();
  waitFor("TestNode/red/dot");
  // The second flag goes on before the first goes off, so the badge has a reason to show
  // throughout.
  red.SetRed(RedType::Menu_Achievement, true);
  red.SetRed(RedType::Menu_Sign, false);
  EXPECT_TRUE(isShown("TestNode/red/dot"));
  red.SetRed(RedType::Menu_Achievement, false);
  EXPECT_FALSE(isShown("TestNode/red/dot"));
}

TEST_F(FrameworkTest, AFieldTakesTypingInCharacters) {
  const Ref<InputField> field = Open()->object().GetInChildren<InputField>();
  type("TestNode/field", "<b>云帆纪\n1234567890");
  // The tag counts as plain text and the line break is dropped. Eight characters remain: three of
  // the tag, three Chinese ones and two digits. A limit in bytes would have cut elsewhere.
  EXPECT_EQ(field->text(), "<b>云帆纪12");

  tap("TestNode/field");
  for (const engine::Key key :
       {engine::Key::End, engine::Key::Left, engine::Key::Left, engine::Key::Backspace}) {
    // From the end the caret goes left past 2 and 1, so the backspace removes the whole Chinese
    // character before them.
    engine::Input::Post(engine::input::KeyPress{key});
  }
  // Text still being composed is not part of the field, so tapping elsewhere must drop it.
  engine::Input::Post(engine::input::Composing{"ji"});
  tap("TestNode/switch");
  EXPECT_EQ(field->text(), "<b>云帆12");
  screenshot("controls");
}

TEST_F(FrameworkTest, TypingIsTakenInWhileAFieldIsShownAndGoesToTheFieldThatATapFocuses) {
  EXPECT_FALSE(engine::Input::CaretArea());
  const Ref<Node> node = Open();
  runFor(1);
  EXPECT_TRUE(engine::Input::CaretArea()) << "before any field has the focus";
  // The tap and the first key come in one frame.
  const Vec2 field = reach("TestNode/field");
  // Posted one by one, because a tap by the driver could let a frame pass before the key.
  engine::Input::Post(engine::input::Move{field});
  engine::Input::Post(engine::input::Press{0, true});
  engine::Input::Post(engine::input::Press{0, false});
  engine::Input::Post(engine::input::Typed{"1"});
  step();
  EXPECT_EQ(node->object().GetInChildren<InputField>()->text(), "1");
  node->Close();
  // The field goes with its node, and typing is no longer taken in once the closing is done.
  runFor(1);
  EXPECT_FALSE(engine::Input::CaretArea());
}

TEST_F(FrameworkTest, EveryPackedTemplateBuilds) {
  const fs::path bundles = engine().assetsFolder() / "AssetBundle/Android";
  int built = 0;
  for (const char* folder : {"uiresources", "prefab"}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(bundles / folder)) {
      // Folders themselves and files lying directly in a folder named sprite are no templates to
      // build.
      if (!entry.is_regular_file() || entry.path().parent_path().filename() == "sprite") continue;
      // The path is taken relative to the bundles, so it still begins with uiresources or prefab.
      EXPECT_TRUE(LoadTemplate(entry.path().lexically_relative(bundles))) << entry.path();
      ++built;
    }
  }
  // Without this, empty folders would let the test pass with nothing built.
  EXPECT_GT(built, 0);
}

}  // namespace
