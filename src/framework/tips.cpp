#include "framework/tips.h"

#include "engine/engine.h"
#include "framework/common_config_manager.h"
#include "text/start.h"
#include "util/app_settings.h"
#include "util/constant_utils.h"

namespace tips {
namespace {

void Open(TipType type, Prompt prompt, bool quitsByDefault) {
  if (prompt.confirmCaption.empty())
    prompt.confirmCaption = type == TipType::AlertTip ? text::kGotIt : text::kConfirm;
  if (quitsByDefault) {
    (type == TipType::ChooseTip ? prompt.onCancel : prompt.onConfirm) = [] {
      engine::Engine::Current().Quit();
    };
  }
  const auto tip =
      TipManager::Instance().OpenTip(type, prompt.text, prompt.title, 0, prompt.onConfirm, prompt.onCancel,
                                     prompt.cancelCaption, prompt.confirmCaption);
  if (tip) tip->quitsByDefault = quitsByDefault;
}

}  // namespace

void Notice(const std::string& text) { TipManager::Instance().OpenTip(TipType::SimpleTip, text); }
void Ask(Prompt prompt) { Open(TipType::ChooseTip, std::move(prompt), false); }
void Alert(Prompt prompt) { Open(TipType::AlertTip, std::move(prompt), false); }
void AlertAndQuit(Prompt prompt) { Open(TipType::AlertTip, std::move(prompt), true); }
void AskOrQuit(Prompt prompt) { Open(TipType::ChooseTip, std::move(prompt), true); }

void NoticeError(int code) {
  const std::string digits = std::to_string(code);
  const std::string id = CommonConfigManager::GetValueByKey(ConfigConstantUtils::SystemErrorConfig, "ErrorId",
                                                            digits, "ErrorDes")
                             .value_or("");
  Notice(id.empty() ? digits : id);
}

void AlertOffline() { AlertAndQuit({.text = text::kNoNetwork, .title = text::kNetworkTrouble}); }

std::string DamageText() {
  return AppSettings::Current().isLocalVersion ? text::kResourcesDamagedForGood : text::kResourcesDamaged;
}

void AlertDamageAndQuit() { AlertAndQuit({.text = DamageText(), .title = text::kUpdateTrouble}); }

}  // namespace tips
