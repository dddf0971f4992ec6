// One transfer of a large file that resumes where an earlier one, even of an earlier run, broke off.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>

namespace engine {
struct WebRequest;
struct WebResponse;
}  // namespace engine

/// One file to fetch.
struct BundleInfo {
  bool operator==(const BundleInfo& other) const { return Url == other.Url; }

  std::string Url;
  std::filesystem::path Path;
  int64_t Length = 0;  ///< For a package, rounded as it was offered; 0 where it is not known.
  std::string Md5;     ///< In lower-case hexadecimal; empty for a package.
};

class DownloadItem {
 public:
  /// Seconds without a byte after which a transfer counts as failed, and between one attempt and the next.
  static constexpr double kIdleSeconds = 10;
  static constexpr int kRetrySeconds = 1;

  explicit DownloadItem(BundleInfo info);

  /// On a worker thread: attempts until the file is in place, or until it is stopped.
  void Run(const std::stop_token& stop);
  /// Any thread may ask.
  float GetProcess() const { return progress_; }
  bool isComplete() const { return complete_; }
  /// The bytes that the server says are still to come, once they are more than the disk has room for; for a
  /// file of unknown size, once it has filled the room. The file is then no longer tried.
  int64_t RoomNeeded() const { return roomNeeded_; }
  /// Once the answer said, or proved, that it is larger than the file it should be. What came of it is
  /// thrown away, and the file is no longer tried.
  bool IsLargerThanOffered() const { return largerThanOffered_; }

  /// What a file of unknown size leaves free on the disk, for the settings store and the rest.
  static constexpr int64_t kRoomToLeave = 64 << 20;

 private:
  /// Throws when it does not put the file in place.
  void Attempt(const std::stop_token& stop);
  /// For the rest of the file, after the `held` bytes, and for no more than `most` bytes in all.
  engine::WebRequest RequestFrom(int64_t held, int64_t most) const;
  /// Once the answer has ended: `accepted` when its body was taken for the file, and `stored` when every
  /// write succeeded and the file holds something. Throws when the file is not in place.
  void PutInPlace(const engine::WebResponse& response, bool accepted, bool stored);
  /// The most bytes that the file may have; nothing when its size is not known.
  std::optional<int64_t> MostBytes() const;
  int64_t BytesHeld() const;
  void Refuse(const engine::WebResponse& response, int64_t held, int64_t most);
  void FallBackToCommonFile();

  BundleInfo info_;
  const std::string channel_;
  const std::filesystem::path tempSaveFilePath_;
  /// Holds the address that the temporary file's bytes came from.
  const std::filesystem::path sourcePath_;
  std::atomic<float> progress_ = 0;
  std::atomic<bool> complete_ = false;
  std::atomic<int64_t> roomNeeded_ = 0;
  std::atomic<bool> largerThanOffered_ = false;
};
