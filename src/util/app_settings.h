// What differs from one deployment to the next: addresses, ids and keys. docs/settings.md describes the file.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

/// Names the file and the setting, never a value.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The member names are those of the file. A secret has no default and must never be logged.
struct AppSettings {
  static constexpr const char* kLocalServer = "http://127.0.0.1:37111";

  /// Base addresses. None ends in "/".
  struct Servers {
    std::string gate = kLocalServer;
    std::string status = kLocalServer;
    std::string content = kLocalServer;
    // For the "Test" channel.
    std::string onlineTestGate = kLocalServer;
    std::string secondOnlineTestGate = kLocalServer;
    std::string localTestGate = kLocalServer;
    std::string secondLocalTestGate = kLocalServer;
    std::string iosTestGate = kLocalServer;
    std::string testStatus = kLocalServer;
  };

  struct Storage {
    std::string endpoint = kLocalServer;
    /// The bucket's public address; when empty, it is the bucket at the endpoint.
    std::string publicUrl;
    std::string accessKeyId;      ///< Secret.
    std::string accessKeySecret;  ///< Secret.
  };

  struct Maps {
    std::string url = "https://maps.example.com";
    std::string accessKey;  ///< Secret.
  };

  struct Kits {
    std::string wechatAppId = "wx0000000000000000";
    std::string wechatAppSecret;  ///< Secret.
    std::string qqAppId = "100000000";
  };

  struct Product {
    std::string webSite = "https://example.com/pelmora";
    std::string shareLandingPage = "https://example.com/pelmora/share/?id=";
    std::string skuPrefix = "com.example.pelmora.sku.";
    std::string appStoreId = "1000000001";
    std::string siblingWebSite = "https://example.com/more-games";
    std::string siblingPackageName = "com.example.sibling";
    std::string siblingAppStoreId = "1000000002";
    std::string qqServiceNumber = "0000000001";
    std::string qqGroupNumber = "000000002";
    std::string wechatServiceNumber = "pelmora_example";
  };

  struct AdSlots {
    std::string splash, banner, rewarded;
  };
  struct AdNetwork {
    std::string appId;
    AdSlots normal, newUser;
  };
  struct Ads {
    AdNetwork csj{"", {"900000001", "900000002", "900000003"}, {"900000004", "900000005", "900000006"}};
    AdNetwork tencent{"1000000000",
                      {"", "1000000000000001", "1000000000000002"},
                      {"", "1000000000000003", "1000000000000004"}};
    AdNetwork baidu{"00000000", {"1000001", "1000002", "1000003"}, {"1000004", "1000005", "1000006"}};
  };

  /// The running app's settings: the defaults until `Use` is called.
  static const AppSettings& Current();
  static void Use(AppSettings settings);
  /// `onto`, or the defaults, with what the file sets. Throws `SettingsError`.
  static AppSettings Load(const std::filesystem::path& file, AppSettings onto);
  static AppSettings Load(const std::filesystem::path& file);

  /// Points every server address at `url`, and the storage endpoint too unless that was set. Throws
  /// `SettingsError`.
  void SetServer(const std::string& url);

  bool isDebugLog = false;
  /// No version check, and downloaded bundles are ignored.
  bool isLocalVersion = false;
  bool isNeverSleep = true;
  /// On the "Test" channel: the board shows its solution faintly.
  bool isShowAnswer = false;
  /// On the "Test" channel: the number of the gate to use.
  int serverUrl = 1;

  Servers servers;
  Storage storage;
  Maps maps;
  Kits kits;
  Product product;
  Ads ads;
  /// An <RSAKeyValue> element with a Base64 <Modulus> and <Exponent>.
  std::string rsaPublicKey;
  /// The Base64 of the Ed25519 public key whose signature a downloaded hot fix must bear. Without one, no
  /// downloaded hot fix is loaded.
  std::string hotFixPublicKey;
};
