// The bridge that asks for the phone's runtime permissions.
#pragma once

#include <string>
#include <vector>

#include "platform/bridge.h"

enum class PermissionCode : int32_t { CAMERA, WRITE_EXTERNAL_STORAGE, READ_CONTACTS, READ_PHONE_STATE };

class NativePermissionTool : public Bridge<NativePermissionTool> {
 public:
  static constexpr const char* kName = "NativePermissionTool";

  void Init() { nbObj_ = GetHostInstance(host_class::Permissions()); }

  /// True when all are granted already. Otherwise the host asks the player, and on a grant calls `method` on
  /// the object `goName`, if one is named.
  bool RequestPermission(const std::vector<PermissionCode>& pers, const std::string& goName = "",
                         const std::string& method = "") const;
  /// The same, but a failure of the host is only false.
  bool RequestPermission(PermissionCode pers, const std::string& goName = "",
                         const std::string& method = "") const;

 private:
  engine::HostObject nbObj_;
};
