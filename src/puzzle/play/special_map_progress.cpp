/*
 * Builds a strip of shapes and lights them as maps are solved. The order is SetData for the
 * counts, Create for the shapes, Init to darken them, then RefresView after progress.
 */
#include "puzzle/play/special_map_progress.h"

#include "framework/translate.h"
#include "puzzle/play/checker_manager.h"
#include "text/play.h"
#include "util/log_utils.h"

REGISTER_COMPONENT(SpecialMapProgress);

void SpecialMapProgress::SetData() {
  curGround = CheckerManager::Instance().curCheckerIndex;
  maxGround = CheckerManager::Instance().GetMapMax();
}

void SpecialMapProgress::Create() {
  groundParent->DestroyChildrenNow();
  grounds.clear();
  for (int map = 1; map <= maxGround; ++map) {
    grounds.push_back(Spawn(map == maxGround ? groundEndItem : groundItem, groundParent));
  }
}

void SpecialMapProgress::RefresView() {
  SetData();
  progressText->SetText(Translate(text::kSpecialProgress, curGround, maxGround));
  LogUtils::Log("当前进度============" + std::to_string(curGround));
  // Lights only the newest: with 2 maps solved it is shape 1, counted from 0. With none solved,
  // nothing is lit.
  if (curGround > 0) grounds.at(curGround - 1)->SetColor(lightColor);
}

void SpecialMapProgress::Init() {
  for (const Ref<Graphic>& ground : grounds) ground->SetColor(darkColor);
}
