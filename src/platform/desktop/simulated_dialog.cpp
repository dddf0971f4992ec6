/*
 * Asks the player how a visit to another app ends and passes the choice to the caller's callback.
 * `Ask` fills the dialog and binds its buttons to `End`, which closes it and reports the outcome.
 * Tests can queue outcomes with `ScriptNext`; while the queue has any, `Ask` shows nothing and
 * uses up one per call.
 */
#include "platform/desktop/simulated_dialog.h"

#include <deque>

#include "engine/input/input.h"
#include "engine/main_thread.h"
#include "framework/bundle_manager.h"
#include "framework/translate.h"
#include "text/platform.h"

REGISTER_COMPONENT(SimulatedDialog);

namespace {

using Script = std::deque<SimulatedDialog::Outcome>;

}  // namespace

const SimulatedDialog::App SimulatedDialog::kWechat{text::kSimulatedWechat, "kit_wechat"};
const SimulatedDialog::App SimulatedDialog::kMoments{text::kSimulatedMoments, "share_moments"};
const SimulatedDialog::App SimulatedDialog::kQq{text::kSimulatedQq, "kit_qq"};
const SimulatedDialog::App SimulatedDialog::kApple{text::kSimulatedApple, "kit_apple"};
const SimulatedDialog::App SimulatedDialog::kAlipay{text::kSimulatedAlipay, "kit_wallet"};

void SimulatedDialog::ScriptNext(Outcome outcome) { Shared<Script>().push_back(outcome); }

void SimulatedDialog::Ask(const App& app, const char* title, const char* note, Callback<Outcome> done,
                          const std::string& detail) {
  if (Script& script = Shared<Script>(); !script.empty()) {
    // Posted, so that a scripted outcome also arrives after `Ask` has returned. It is copied into
    // the callback before the next line takes it off the queue.
    engine::MainThread::Post(Unowned([done, outcome = script.front()] { done(outcome); }));
    return script.pop_front();
  }
  const BundleManager& bundles = BundleManager::Instance();
  const Ref<SimulatedDialog> dialog =
      bundles.GetGameObject("SimulatedDialog", "Desktop")->Get<SimulatedDialog>();
  dialog->done_ = std::move(done);
  dialog->icon_->SetSprite(bundles.GetSprite(app.icon, bundles.GetSpriteBundle("Common/Icon")));
  // The title takes the app's translated name first and `detail` second; a payment passes its
  // amount there.
  dialog->title_->SetText(Translate(title, Translate(app.name), detail));
  dialog->note_->SetText(Translate(note));
  dialog->btnSucceed_->onClick = Bind(dialog, &SimulatedDialog::End, Outcome::Succeed);
  dialog->btnCancel_->onClick = Bind(dialog, &SimulatedDialog::End, Outcome::Cancel);
  dialog->btnFail_->onClick = Bind(dialog, &SimulatedDialog::End, Outcome::Fail);
  // The back key counts as cancelling, so leaving the dialog that way still gives the caller an
  // outcome.
  engine::Input::CaptureBack(Bind(dialog, &SimulatedDialog::End, Outcome::Cancel));
}

void SimulatedDialog::End(Outcome outcome) {
  object().DestroyNow();
  done_(outcome);
}
