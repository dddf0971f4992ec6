/*
 * Lets the player pick a country's picture from a column of tiles built afresh at each opening. A
 * tap on an owned tile comes back through ChangePic, which updates the local records at once,
 * while Confirm sends only the final choice to the server. `data` must be set before Open.
 */
#include "world/change_pic_tip.h"

#include "account/global_data.h"
#include "net/request.h"
#include "protocol/envelope.pb.h"
#include "ui/widgets/pointer_listener.h"
#include "util/log_utils.h"

REGISTER_COMPONENT(ChangePicTip);

void ChangePicTip::Open() {
  content_->DestroyChildrenNow();
  items_.clear();
  lastPicData_ = curPicData_ = GlobalData::Instance().picDatas.Find(data->curPicId);
  for (const auto& [id, picture] : GlobalData::Instance().picDatas) {
    if (picture->countryId != data->countryId) continue;
    picture->isSelect = picture == curPicData_;
    const Ref<CountryPicItem> tile = items_[id] = Spawn(picItem_, content_);
    tile->changePicTip = this;
    tile->data = picture;
    tile->Init();
    tile->RefreshView();
  }
  OnClick(mask_, Bind(this, &ChangePicTip::Confirm));
  OnClick(btnDone_, Bind(this, &ChangePicTip::Confirm));
  Enter();
}

void ChangePicTip::ChangePic(const ItemDataPtr& picture) {
  if (picture == curPicData_ || !isAtRest()) return;
  // From the first change on, the two differ, which is how Confirm knows that there is something
  // to report. Going from A to B and back to A leaves B and A, so A is reported.
  lastPicData_ = std::exchange(curPicData_, picture);
  LogUtils::Log(fmt::format("玩家切换贴纸->从贴纸：{}切换到贴纸：{}", lastPicData_->id, picture->id));
  items_.at(lastPicData_->id)->DisSelect();
  GlobalData::Instance().ResetCurUsePic(data->countryId, lastPicData_->id, picture->id, /*isUpload=*/false);
  items_.at(picture->id)->Select();
}

void ChangePicTip::Confirm() {
  if (isAtRest() && curPicData_ != lastPicData_) {
    protocol::ReportResetCountryInfo_C2S body;
    body.set_countryid(fmt::underlying(curPicData_->countryId));
    body.set_picture(curPicData_->id);
    Request(body).Send();
  }
  OnClose();
}
