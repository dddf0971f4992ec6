// Puts files into the game's bucket of the object storage, and gives their public addresses.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/prelude.h"

enum class UploadFileType : uint8_t { ErrorLog, RuntimeLog, User_Photo, Share_Pic, Feedback, User_Head };

/// Every upload blocks, for five seconds at most. A callback runs before the call returns, and only on
/// success. Bytes are held in strings.
class OSSUtils {
 public:
  using UrlCallback = Callback<const std::string&>;

  /// `filePath` lies below the product's folder, and may not leave it.
  static bool Upload(const std::string& filePath, const std::string& bytes, UploadFileType uploadFileType);

  /// A picture, under a new name.
  static void UploadFileToOSS(const std::string& bytes, UploadFileType uploadFileType,
                              const UrlCallback& callback = {});
  /// The callback gets the addresses of those that arrived, in order.
  static void UploadFilesToOSS(const std::vector<std::optional<std::string>>& bytesList,
                               UploadFileType uploadFileType,
                               const Callback<const std::vector<std::string>&>& callback = {});

  /// Throws `std::runtime_error` when the file cannot be read.
  static void UploadLogErrorToOSS(const std::filesystem::path& filePath, const UrlCallback& callback = {});
  static bool UploadAllLog(const std::string& fileName, const std::string& bytes);
};
