// The notice that the server is down for maintenance. Closing it quits.
#pragma once

#include <string>

#include "engine/prelude.h"

class StartPageUpdatePnl : public Component {
 public:
  /// `updateContent` is a JSON array of paragraphs and pictures. Any other text is shown as it is. What is
  /// longer than a few KiB or holds more than a few pictures is cut, with a word that it was.
  void Show(const std::string& updateContent);
  /// Type "1" is a paragraph, and "2" the address of a picture.
  void LoadTextContent(const std::string& content, const std::string& type);

 protected:
  void Start() override;

 private:
  /// Counts what is shown; false once it is more than the notice may show.
  bool Fits(const std::string& content);
  /// Cut where the notice has to end.
  void AddParagraph(const std::string& content);
  void ShowParagraph(const std::string& content);
  void AddPicture(const std::string& url);

  Ref<Text> contentTxtPf_;
  Ref<Image> imagePf_;
  Ref<SceneObject> btnClose_, contentParent_;
  float contentDefaultWidth_ = 720;
  size_t shownBytes_ = 0;
  int pictures_ = 0;

  TEMPLATE_FIELDS(StartPageUpdatePnl, Component, contentTxtPf_, imagePf_, btnClose_, contentParent_,
                  contentDefaultWidth_)
};
