#include "net/net_work_config_utils.h"

#include "net/message_processor.h"
#include "protocol/envelope.pb.h"
#include "util/app_settings.h"
#include "util/global_variable_utils.h"
#include "util/misc_utils.h"
#include "util/runtime_tool.h"

namespace {

constexpr int kGateCount = 500;

const AppSettings::Servers& Servers() { return AppSettings::Current().servers; }

struct State {
  std::string testUrl = Servers().gate;
  bool isIOSExamine = false;
};

std::string BundleBase(const std::string& channel) {
  if (AppSettings::Current().isLocalVersion) {
    return "file://" + GlobalVariableUtils::StreamingAssetBundleFolderPath().string();
  }
  return fmt::format("{}/pelmora_ombrisel/client_source/{}/{}/{}/", Servers().content,
                     MiscUtils::GetCurrentPlatform(), MiscUtils::GetBigVersionName(), channel);
}

}  // namespace

std::string& NetWorkConfigUtils::TestUrl() { return Shared<State>().testUrl; }
const std::string& NetWorkConfigUtils::IOSTestUrl() { return Servers().iosTestGate; }
bool& NetWorkConfigUtils::IsIOSExamine() { return Shared<State>().isIOSExamine; }

std::string NetWorkConfigUtils::CurrentUrl() {
  return RuntimeTool::IsTestChannel() ? TestUrl() : Servers().gate;
}

std::string NetWorkConfigUtils::HttpCommonUrl() {
  return fmt::format("{}/gate/app/post{}", CurrentUrl(), Random::Range(1, kGateCount + 1));
}

std::string NetWorkConfigUtils::HttpServerStatuUrl() {
  return (RuntimeTool::IsTestChannel() ? Servers().testStatus : Servers().status) + "/status/server/status";
}

std::string NetWorkConfigUtils::BundleDownLoadUrl() { return BundleBase(MiscUtils::GetChannel()); }
std::string NetWorkConfigUtils::BundleDownLoadCommonUrl() { return BundleBase("Common"); }
std::string NetWorkConfigUtils::APKDownloadUrl() { return Servers().content + "/pelmora_ombrisel/apk/"; }

void NetWorkConfigUtils::GetSocketUrl() {
  // Only the gate's answer to this very request moves the socket: one pushed to it unasked is dropped.
  Request(protocol::REQUEST_SOCKET_HOST_C2S).OnReply(Unowned(&MessageProcessor::RequestSocketHost)).Send();
}
