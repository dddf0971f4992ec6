// The bridge to the phone's contacts.
#pragma once

#include <string>
#include <vector>

#include "platform/bridge.h"

struct Contact {
  std::string ToString() const { return "Name:" + name + ",Phone:" + phone; }

  std::string name, phone;
};

/// Both operations throw `engine::HostError` before `Init`.
class NativeContactTools : public Bridge<NativeContactTools> {
 public:
  static constexpr const char* kName = "NativeContactTools";

  void Init() { nbObj_ = GetHostInstance(host_class::Contacts()); }

  void CreatePublicFolder() const { nbObj_.Call("CreateCorvaneFolder"); }
  /// Empty when the host has written no list.
  std::vector<Contact> GetContactInfo() const;

 private:
  engine::HostObject nbObj_;
};
