/*
 * Turns permission codes into plain integers for the host and passes its answer back; the form for
 * one permission wraps its code in a list and adds a catch.
 */
#include "platform/native_permission_tool.h"

#include "util/log_utils.h"

bool NativePermissionTool::RequestPermission(const std::vector<PermissionCode>& pers,
                                             const std::string& goName, const std::string& method) const {
  // An empty list counts as not granted.
  if (!nbObj_ || pers.empty()) return false;
  std::vector<int32_t> codes;
  // The host receives the enumerators' positions: `CAMERA` goes as 0, `READ_CONTACTS` as 2.
  for (const PermissionCode code : pers) codes.push_back(static_cast<int32_t>(code));
  return nbObj_.Call<bool>("SetRequestPermission", codes, goName, method);
}

bool NativePermissionTool::RequestPermission(PermissionCode pers, const std::string& goName,
                                             const std::string& method) const {
  try {
    return RequestPermission(std::vector{pers}, goName, method);
  } catch (const std::exception& error) {
    LogUtils::Log(error.what());
    return false;
  }
}
