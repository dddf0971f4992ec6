/*
 * Uploads bytes to the bucket with one blocking PUT request and hands out the public address. The
 * public methods build an object path and go through `Upload`, which checks the path, builds the
 * address, signs the request and logs a failure. Sending and reading may use different hosts:
 * requests go to `BucketUrl`, while callbacks get `PublicUrl`, which falls back to the bucket when
 * no public address is set. Endpoint and keys are read from the settings on each call.
 */
#include "platform/oss_utils.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <openssl/evp.h>

#include "engine/crypto_context.h"
#include "engine/secure_random.h"
#include "engine/storage/files.h"
#include "engine/web/web_request.h"
#include "protocol/base64.h"
#include "util/app_settings.h"
#include "util/log_utils.h"
#include "util/parse.h"

namespace {

constexpr const char* kBucket = "corvane";
// Ends in a slash because paths are appended to it directly, in the address and in the signed text
// alike.
constexpr const char* kRootDirName = "pelmora_ombrisel/";
constexpr double kTimeoutSeconds = 5;

struct Kind {
  std::string folder, contentType;
};

// The folder table follows the order of `UploadFileType`, so a new type needs its folder at the
// same position. The types up to `RuntimeLog` are text and the later ones images. A number past
// the table, such as 9, gives the folder "9" and an empty content type.
Kind KindOf(UploadFileType type) {
  constexpr std::array kFolders{"errorlog", "runtimelog", "user_photo", "share_pic", "feedback", "user_head"};
  const auto number = static_cast<size_t>(type);
  if (number >= kFolders.size()) return {std::to_string(number), ""};
  return {kFolders[number], type <= UploadFileType::RuntimeLog ? "text/plain" : "image/jpg"};
}

/// The service gives each bucket a host name; on this computer the bucket is a folder of the address.
std::string BucketUrl() {
  const std::string& endpoint = AppSettings::Current().storage.endpoint;
  if (engine::IsLoopbackUrl(endpoint)) return endpoint + "/" + kBucket;
  // The bucket's name goes right after "://", in front of the host, so the endpoint must carry a
  // scheme.
  return ReplaceAll(endpoint, "://", fmt::format("://{}.", kBucket));
}

std::string ObjectUrl(const std::string& bucketUrl, const std::string& filePath) {
  // Escaping also turns slashes into "%2F"; they are put back so that "a/b.jpg" keeps its folder.
  return bucketUrl + "/" + kRootDirName + ReplaceAll(engine::EscapeUrl(filePath), "%2F", "/");
}

std::string PublicUrl(const std::string& filePath) {
  const std::string& publicUrl = AppSettings::Current().storage.publicUrl;
  return ObjectUrl(publicUrl.empty() ? BucketUrl() : publicUrl, filePath);
}

std::string HmacSha1(const std::string& key, const std::string& text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  size_t length = 0;
  EVP_Q_mac(engine::CryptoContext::Hold().get(), "HMAC", nullptr, "SHA1", nullptr, key.data(), key.size(),
            reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data(), digest.size(),
            &length);
  // These are raw bytes, not text, cut to the length OpenSSL reports: 20 for SHA-1, out of a
  // larger buffer.
  return {digest.begin(), digest.begin() + length};
}

/// Without keys the request goes unsigned, which only the local server accepts.
void Sign(engine::WebRequest& request, const std::string& filePath, const std::string& contentType) {
  const AppSettings::Storage& storage = AppSettings::Current().storage;
  if (storage.accessKeyId.empty()) return;
  // Formatted once and used twice, since the signature holds only for the exact date sent in the
  // header.
  const std::string date = fmt::format("{:%a, %d %b %Y %H:%M:%S} GMT", fmt::gmtime(Clock::Now()));
  // The order of the lines is the service's: method, MD5, content type, date, resource. The second
  // is empty because no MD5 is sent. The path stands here unescaped, unlike in the address.
  const std::string signedText =
      fmt::format("PUT\n\n{}\n{}\n/{}/{}{}", contentType, date, kBucket, kRootDirName, filePath);
  const std::string signature = protocol::EncodeBase64(HmacSha1(storage.accessKeySecret, signedText));
  request.SetHeader("Date", date).SetHeader("Authorization", "OSS " + storage.accessKeyId + ":" + signature);
}

// Gives false so that a caller can log and return in one expression.
bool ReportFailure(const std::string& filePath, const std::string& reason) {
  LogUtils::Log("上传" + filePath + "失败，" + reason);
  return false;
}

}  // namespace

bool OSSUtils::Upload(const std::string& filePath, const std::string& bytes, UploadFileType uploadFileType) {
  // Only a whole part equal to ".." is refused: "a/../b" fails, while "a..b/c" passes.
  if (std::ranges::count(Split(filePath, '/'), "..") > 0)
    return ReportFailure(filePath, "it leaves its folder");
  const std::string contentType = KindOf(uploadFileType).contentType;
  auto request = engine::WebRequest::Put(ObjectUrl(BucketUrl(), filePath), bytes);
  // An empty value keeps a default type from being sent.
  request.SetHeader("Content-Type", contentType).SetTimeout(kTimeoutSeconds);
  // Signs the same content type that was set above; a different one in the header would not match
  // the signature.
  Sign(request, filePath, contentType);
  const engine::WebResponse response = request.Perform();
  return response.ok() || ReportFailure(filePath, response.error);
}

void OSSUtils::UploadFileToOSS(const std::string& bytes, UploadFileType uploadFileType,
                               const UrlCallback& callback) {
  const std::string path =
      fmt::format("upload_file/{}/{}.jpg", KindOf(uploadFileType).folder, engine::NewGuid());
  if (Upload(path, bytes, uploadFileType)) callback(PublicUrl(path));
}

// Entries without bytes are skipped and failed uploads leave no gap, so the addresses may be fewer
// than the entries: of three with one failed, two come back. When none arrives the callback does
// not run.
void OSSUtils::UploadFilesToOSS(const std::vector<std::optional<std::string>>& bytesList,
                                UploadFileType uploadFileType,
                                const Callback<const std::vector<std::string>&>& callback) {
  std::vector<std::string> urls;
  for (const std::optional<std::string>& bytes : bytesList) {
    // Capturing `urls` by reference works because the upload calls back before it returns.
    if (bytes)
      UploadFileToOSS(*bytes, uploadFileType, Unowned([&](const std::string& url) { urls.push_back(url); }));
  }
  if (!urls.empty()) callback(urls);
}

void OSSUtils::UploadLogErrorToOSS(const std::filesystem::path& filePath, const UrlCallback& callback) {
  const std::optional<std::string> bytes = engine::ReadFile(filePath);
  // An unreadable file throws, whereas a failed upload is only logged and skips the callback.
  if (!bytes) throw std::runtime_error("cannot read " + filePath.string());
  const std::string path = "error_log/" + filePath.filename().string();
  if (Upload(path, *bytes, UploadFileType::ErrorLog)) callback(PublicUrl(path));
}

bool OSSUtils::UploadAllLog(const std::string& fileName, const std::string& bytes) {
  // The type only chooses the content type here; the folder comes from the path as written.
  return Upload("upload_file/errorLog/" + fileName + ".log", bytes, UploadFileType::RuntimeLog);
}
