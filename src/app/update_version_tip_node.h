// Offers a package that the player may do without.
#pragma once

#include <string>

#include "app/update_version_node.h"
#include "protocol/envelopes.h"

class UpdateVersionTipNode : public Node {
 public:
  /// `isOpen` is true when the player asked. At start-up each version is offered only once.
  static void OpenNode(const protocol::RequestAppInfo_S2C& requestAppInfo, bool isOpen);

  void Init() override;
  void Close(bool isActiveClose) override;

 private:
  void Accept();

  Ref<Text> updateVersionTxt_, updateSizeTxt_;
  Ref<SceneObject> btnUpdate_;
  std::string version_, size_;
  PackageOffer offer_ = PackageOffer::OnRequest;

  TEMPLATE_FIELDS(UpdateVersionTipNode, Node, updateVersionTxt_, updateSizeTxt_, btnUpdate_)
};
