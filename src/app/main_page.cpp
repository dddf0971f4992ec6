/*
 * Polls the keyboard on each update and turns to the shared GlobalData for both keys; one answer
 * appears only in the log.
 */
#include "app/main_page.h"

#include "account/global_data.h"
#include "engine/input/input.h"
#include "util/format.h"
#include "util/log_utils.h"

REGISTER_COMPONENT(MainPage);

void MainPage::Update() {
  GlobalData& data = GlobalData::Instance();
  if (engine::Input::LetterPressed('c'))
    LogUtils::Log(fmt::format("IsOverTeach: {}", BoolText(data.IsOverTeach())));
  if (engine::Input::LetterPressed('s')) data.SaveTeachCount();
}
