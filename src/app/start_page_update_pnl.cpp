#include "app/start_page_update_pnl.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "framework/translate.h"
#include "text/start.h"
#include "ui/widgets/pointer_listener.h"
#include "util/misc_utils.h"

REGISTER_COMPONENT(StartPageUpdatePnl);

namespace {

constexpr const char* kParagraph = "1";
constexpr const char* kPicture = "2";
/// Of text and picture addresses. A notice has a few lines to say; laid out, a byte of text takes some
/// hundreds in memory, and a server could send megabytes.
constexpr size_t kMostShownBytes = 4 << 10;
/// Each may take some MiB to fetch and to show.
constexpr int kMostPictures = 4;

}  // namespace

void StartPageUpdatePnl::Start() {
  OnClick(btnClose_, [] { engine::Engine::Current().Quit(); });
}

void StartPageUpdatePnl::Show(const std::string& updateContent) {
  object().SetActive(true);
  shownBytes_ = 0;
  pictures_ = 0;
  const Json notice = JsonExtension::Parse(updateContent);
  if (!notice.is_array()) return AddParagraph(updateContent);
  for (const Json& element : notice) {
    if (shownBytes_ >= kMostShownBytes) break;
    LoadTextContent(JsonExtension::TryGetString(element, "value"),
                    JsonExtension::TryGetString(element, "type"));
  }
}

void StartPageUpdatePnl::LoadTextContent(const std::string& content, const std::string& type) {
  if (type == kParagraph) AddParagraph(content);
  if (type != kPicture) return;
  if (Fits(content) && ++pictures_ <= kMostPictures) return AddPicture(content);
  shownBytes_ = kMostShownBytes + 1;  // Nothing after it is shown.
  ShowParagraph(Translate(text::kNoticeCut));
}

bool StartPageUpdatePnl::Fits(const std::string& content) {
  shownBytes_ += content.size();
  return shownBytes_ <= kMostShownBytes;
}

void StartPageUpdatePnl::AddParagraph(const std::string& content) {
  const size_t room = kMostShownBytes - std::min(shownBytes_, kMostShownBytes);
  if (!Fits(content)) {
    size_t end = room;
    while (end > 0 && (static_cast<unsigned char>(content[end]) & 0xC0) == 0x80) --end;  // Mid-character.
    return ShowParagraph(content.substr(0, end) + "…\n" + Translate(text::kNoticeCut));
  }
  ShowParagraph(content);
}

void StartPageUpdatePnl::ShowParagraph(const std::string& content) {
  const Ref<Text> paragraph = Spawn(contentTxtPf_, contentParent_);
  paragraph->SetText(content);
  paragraph->rect().SetSize({contentDefaultWidth_, 0});  // The height depends on the width.
  paragraph->rect().SetSize({contentDefaultWidth_, paragraph->preferredHeight()});
}

void StartPageUpdatePnl::AddPicture(const std::string& url) {
  // It takes its place at once, so the notice keeps its order whichever picture arrives first.
  const Ref<Image> image = Spawn(imagePf_, contentParent_);
  StartRoutine(MiscUtils::DownloadImage(url, Bind(this, [this, image](const SpritePtr& picture) {
                                          // One that cannot be shown takes no room.
                                          if (!picture) return image->object().Destroy();
                                          image->SetSprite(picture);
                                          image->rect().SetSize(picture->size() *
                                                                (contentDefaultWidth_ / picture->size().x));
                                        })));
}
