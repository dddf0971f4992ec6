/*
 * Starts the badge at zero and shows later counts as they are up to 99, and 100 or more as "99+".
 */
#include "puzzle/play/auto_tag.h"

#include "ui/widgets/pointer_listener.h"
#include "util/log_utils.h"

REGISTER_COMPONENT(AutoTag);

namespace {

constexpr int kLargestCount = 99;

}  // namespace

void AutoTag::Init() {
  SetCount(0);
  // The lambda reads `onClick` at the press, so the owner may assign it after Init.
  OnClick(BtnAutoTag, Bind(this, [this] { onClick(); }));
}

void AutoTag::SetCount(int num) {
  LogUtils::Log("刷新提示器-游戏页->" + std::to_string(num));
  try {
    countText->SetText(num > kLargestCount ? "99+" : std::to_string(num));
  } catch (const engine::DeadReference& error) {
    LogUtils::Log(std::string("class AutoTag报了个错=") + error.what());
  }
  LogUtils::Log("刷新提示器-游戏页->刷完啦啦啦啦啦啦");
}
