#include "app/start_page_update_pnl.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "ui/widgets/pointer_listener.h"
#include "util/misc_utils.h"

REGISTER_COMPONENT(StartPageUpdatePnl);

namespace {

constexpr const char* kParagraph = "1";
constexpr const char* kPicture = "2";

}  // namespace

void StartPageUpdatePnl::Start() {
  OnClick(btnClose_, [] { engine::Engine::Current().Quit(); });
}

void StartPageUpdatePnl::Show(const std::string& updateContent) {
  object().SetActive(true);
  const Json notice = JsonExtension::Parse(updateContent);
  if (!notice.is_array()) return AddParagraph(updateContent);
  for (const Json& element : notice) {
    LoadTextContent(JsonExtension::TryGetString(element, "value"),
                    JsonExtension::TryGetString(element, "type"));
  }
}

void StartPageUpdatePnl::LoadTextContent(const std::string& content, const std::string& type) {
  if (type == kParagraph) AddParagraph(content);
  if (type == kPicture) AddPicture(content);
}

void StartPageUpdatePnl::AddParagraph(const std::string& content) {
  const Ref<Text> paragraph = Spawn(contentTxtPf_, contentParent_);
  paragraph->SetText(content);
  paragraph->rect().SetSize({contentDefaultWidth_, 0});  // The height depends on the width.
  paragraph->rect().SetSize({contentDefaultWidth_, paragraph->preferredHeight()});
}

void StartPageUpdatePnl::AddPicture(const std::string& url) {
  // It takes its place at once, so the notice keeps its order whichever picture arrives first.
  const Ref<Image> image = Spawn(imagePf_, contentParent_);
  StartRoutine(MiscUtils::DownloadImage(url, Bind(this, [this, image](const SpritePtr& picture) {
                                          if (!picture) return;
                                          image->SetSprite(picture);
                                          image->rect().SetSize(picture->size() *
                                                                (contentDefaultWidth_ / picture->size().x));
                                        })));
}
