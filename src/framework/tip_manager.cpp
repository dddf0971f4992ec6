#include "framework/tip_manager.h"

#include <boost/describe/enum_to_string.hpp>

#include "framework/bundle_manager.h"
#include "framework/page_manager.h"

namespace {

const char* NameOf(TipType type) { return boost::describe::enum_to_string(type, ""); }

}  // namespace

TipManager& TipManager::Instance() {
  Ref<TipManager>& instance = Shared<Ref<TipManager>>();
  if (!instance) {
    const Ref<PageManager> pages = PageManager::Instance();
    instance =
        SceneObject::Create("TipManager", pages ? pages->object().parent() : nullptr)->Add<TipManager>();
    instance->rect().Fill();
  }
  return *instance;
}

Ref<TipManager::TipItem> TipManager::OpenTip(TipType tipType, const std::string& describe,
                                             const std::string& title, float waitTime, Action sureAction,
                                             Action cancelAction, const std::string& cancleText,
                                             const std::string& sureText) {
  const Ref<TipItem> shown = GetCurrentShowTip();
  if (shown && shown->quitsByDefault && tipType == TipType::SimpleTip) return nullptr;
  object().SetAsLastSibling();
  const Ref<TipItem> tip = GetOrCreateTip(tipType);
  if (!tip) return nullptr;

  if (shown) shown->Close(!shown->quitsByDefault);
  CloseAllTip();  // That one's action may have opened yet another.
  tip->Init(describe, title, waitTime, std::move(sureAction), std::move(cancelAction), cancleText, sureText);
  return tip;
}

Ref<TipManager::TipItem> TipManager::GetOrCreateTip(TipType tipType) {
  Ref<SceneObject> window = object().Find(NameOf(tipType));
  if (!window) window = BundleManager::Instance().GetGameObject(NameOf(tipType), "Tips", object());
  if (!window) return nullptr;
  window->SetActive(false);
  return window->Get<TipItem>();
}

Ref<TipManager::TipItem> TipManager::GetCurrentShowTip() const { return object().GetInChildren<TipItem>(); }

void TipManager::CloseTargetTip(const Ref<TipItem>& tipItem) {
  if (tipItem) tipItem->Close(true);
}

bool TipManager::CloseModalTip() {
  const Ref<TipItem> shown = GetCurrentShowTip();
  if (!shown || shown->tipType == TipType::SimpleTip) return false;
  CloseTargetTip(shown);
  return true;
}

void TipManager::CloseTipByType(TipType tipType) {
  if (const Ref<SceneObject> window = object().Find(NameOf(tipType))) window->Get<TipItem>()->Close(false);
}

void TipManager::CloseAllTip() {
  for (const Ref<TipItem>& tip : object().GetAllInChildren<TipItem>()) tip->Close(false);
}
