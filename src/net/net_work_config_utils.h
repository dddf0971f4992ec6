// The addresses of the game's servers, and of what lies on them.
#pragma once

#include <string>

#include "protocol/frames.h"

class NetWorkConfigUtils {
 public:
  /// The gate's base address on the "Test" channel; the production one until the root object has chosen.
  static std::string& TestUrl();
  static const std::string& IOSTestUrl();
  /// While the app is in a store's review, a version that differs from the server's offers no update.
  static bool& IsIOSExamine();

  static std::string CurrentUrl();
  /// Ends in a new random number each time.
  static std::string HttpCommonUrl();
  static std::string HttpServerStatuUrl();

  /// These three end in "/".
  static std::string BundleDownLoadUrl();
  static std::string BundleDownLoadCommonUrl();
  static std::string APKDownloadUrl();

  /// Asks where the socket is. The reply connects it.
  static void GetSocketUrl();

  static std::string BuildPackage(const google::protobuf::Message& envelope, bool insertLength) {
    return protocol::BuildPackage(envelope, insertLength);
  }
};
