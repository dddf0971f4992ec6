/*
 * Fetches one file by repeated attempts, each of which streams into a temporary file and renames
 * it once it has passed the checks. A second small file records the address those bytes came from,
 * and only a match lets the next attempt ask for the rest. Failures travel as exceptions from
 * Attempt to Run, which waits and tries again until the file is in place, a stop is requested or
 * its size rules it out. The atomics are what other threads read meanwhile.
 */
#include "app/download_item.h"

#include <condition_variable>
#include <fstream>

#include "engine/storage/files.h"
#include "engine/web/web_request.h"
#include "util/log_utils.h"
#include "util/misc_utils.h"
#include "util/parse.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWhole = 200, kPartial = 206, kBadRange = 416;

// With 100 bytes held, "bytes 100-499/500" fits. The hyphen in the pattern keeps "bytes 1000-"
// from passing for it, and a part from elsewhere would corrupt the file if appended.
bool ContinuesAt(const engine::WebResponse& head, int64_t offset) {
  const auto range = head.headers.find("content-range");
  return head.status == kPartial && range != head.headers.end() &&
         range->second.starts_with(fmt::format("bytes {}-", offset));
}

void Pause(const std::stop_token& stop) {
  std::mutex mutex;
  std::unique_lock lock(mutex);
  // The predicate is never true, so this lasts the full time unless a stop is requested, which
  // wakes it at once. The mutex is local and guards nothing; the wait merely requires one.
  std::condition_variable_any().wait_for(lock, stop, std::chrono::seconds(DownloadItem::kRetrySeconds),
                                         [] { return false; });
}

}  // namespace

// For a path "a.bin" the names are "a.bin.temp" and "a.bin.temp.source". The second is built from
// the first, so the members must stay declared in this order.
DownloadItem::DownloadItem(BundleInfo info)
    : info_(std::move(info)),
      channel_(utf8::ToLower(MiscUtils::GetChannel())),
      tempSaveFilePath_(fs::path(info_.Path).concat(".temp")),
      sourcePath_(fs::path(tempSaveFilePath_).concat(".source")) {}

void DownloadItem::Run(const std::stop_token& stop) {
  while (!complete_ && !stop.stop_requested() && roomNeeded_ == 0 && !largerThanOffered_) {
    try {
      Attempt(stop);
    } catch (const std::exception& error) {
      LogUtils::Log(fmt::format("{}+{}", error.what(), tempSaveFilePath_.string()));
      Pause(stop);
    }
  }
}

std::optional<int64_t> DownloadItem::MostBytes() const {
  if (info_.Length <= 0) return std::nullopt;
  // A digest comes with an exact length. Without one there is slack of a tenth, but at least 1
  // MiB: 5,000,000 allows 6,048,576, and 100,000,000 allows 110,000,000.
  if (!info_.Md5.empty()) return info_.Length;
  // The package's size is offered in megabytes, and may have been rounded.
  return info_.Length + std::max<int64_t>(info_.Length / 10, 1 << 20);
}

int64_t DownloadItem::BytesHeld() const {
  const bool resumable = engine::ReadFile(sourcePath_) == info_.Url && fs::exists(tempSaveFilePath_);
  const int64_t held = resumable ? static_cast<int64_t>(fs::file_size(tempSaveFilePath_)) : 0;
  // More bytes than the file may have cannot be its beginning, so the transfer starts over from 0.
  return held <= MostBytes().value_or(held) ? held : 0;
}

void DownloadItem::Refuse(const engine::WebResponse& response, int64_t held, int64_t most) {
  fs::remove(tempSaveFilePath_);
  fs::remove(sourcePath_);
  if (MostBytes()) {
    largerThanOffered_ = true;
  } else {
    // `most` was the bytes held plus the free space less the reserve, so adding the reserve gives
    // back all the room there was. That stands in when the answer states no length.
    roomNeeded_ = std::max(held + response.contentLength.value_or(0), most + kRoomToLeave);
  }
}

void DownloadItem::Attempt(const std::stop_token& stop) {
  int64_t currentLength = BytesHeld(), fileLength = 0;
  const int64_t held = currentLength;
  // No answer may make the file larger than it should be, or, when its size is not known, than the room.
  const int64_t most = MostBytes().value_or(held + engine::FreeBytes(tempSaveFilePath_) - kRoomToLeave);
  engine::WebRequest request = RequestFrom(held, most);
  fs::create_directories(info_.Path.parent_path());

  std::ofstream file;
  bool isTooLarge = false;
  const auto begin = [&](const engine::WebResponse& head) {
    // The file stays closed, so `write` drops the body and an error page never mixes with the
    // bytes already held.
    if (head.status != kWhole && !ContinuesAt(head, currentLength)) return true;  // Its body is not the file.
    // A server may ignore the range and send everything; counting restarts and the file is
    // truncated below instead of appended to.
    if (head.status == kWhole) currentLength = 0;
    const int64_t coming = head.contentLength.value_or(0);
    if ((isTooLarge = currentLength + coming > most)) return false;
    // Checked before a byte is written: the same disk holds the settings store.
    if (coming > engine::FreeBytes(tempSaveFilePath_)) {
      roomNeeded_ = coming;
      return false;
    }
    file.open(tempSaveFilePath_,
              std::ios::binary | (head.status == kWhole ? std::ios::trunc : std::ios::app));
    fileLength = head.contentLength ? *head.contentLength + currentLength : info_.Length;
    // Recorded before the first piece is written, so that a run cut off midway can still resume.
    // The flush makes a failed write show in the result.
    return file && static_cast<bool>(std::ofstream(sourcePath_) << info_.Url << std::flush);
  };
  const auto write = [&](std::string_view piece) {
    if (!file.is_open()) return true;
    currentLength += std::ssize(piece);
    // Tested before the piece is written, which also covers an answer that stated no length or a
    // false one.
    if ((isTooLarge = currentLength > most)) return false;
    if (fileLength > 0)
      progress_ = Clamp01(static_cast<float>(currentLength) / static_cast<float>(fileLength));
    return static_cast<bool>(file << piece);
  };
  const engine::WebResponse response = request.Perform(stop, {begin, write});
  // Must be read before the close, after which it is false. The stream's state, in turn, is tested
  // only after the close, since the last buffered bytes may fail to be written there.
  const bool accepted = file.is_open();
  file.close();
  if (isTooLarge || response.tooLarge) {
    Refuse(response, held, most);
    throw std::runtime_error(fmt::format("the answer is larger than the {} bytes expected", most));
  }
  PutInPlace(response, accepted, file && currentLength != 0);
}

engine::WebRequest DownloadItem::RequestFrom(int64_t held, int64_t most) const {
  engine::WebRequest request = engine::WebRequest::Get(info_.Url)
                                   .SetIdleTimeout(kIdleSeconds)
                                   .SetBodyLimit(static_cast<size_t>(std::max<int64_t>(most, 0)));
  if (held > 0) request.SetRangeFrom(held);
  return request;
}

void DownloadItem::PutInPlace(const engine::WebResponse& response, bool accepted, bool stored) {
  // Either the server cannot continue from the bytes held, or it answered well with something that
  // was not taken. Dropping the part makes the next attempt ask for the whole file. A broken
  // connection comes to neither, so its part stays for resuming.
  const bool wrongPart = response.status == kBadRange || (response.ok() && !accepted);
  if (wrongPart) fs::remove(tempSaveFilePath_);
  if (!wrongPart && response.result == engine::WebResponse::Result::HttpError) FallBackToCommonFile();
  if (!response.ok()) throw std::runtime_error(response.error);
  if (!stored) throw std::runtime_error("the file could not be stored");
  if (!info_.Md5.empty() && MiscUtils::GetMD5HashFromFile(tempSaveFilePath_) != info_.Md5) {
    // Resuming after wrong bytes would fail the same way again, so they go.
    fs::remove(tempSaveFilePath_);
    throw std::runtime_error("the file has the wrong digest");
  }
  fs::rename(tempSaveFilePath_, info_.Path);
  fs::remove(sourcePath_);
  progress_ = 1;
  // Set last: whoever sees it true finds the file under its final name.
  complete_ = true;
}

void DownloadItem::FallBackToCommonFile() {
  // Only the part after the last slash changes: for a channel "abc", "abc_game.bin" becomes
  // "own_game.bin". The new address no longer matches the recorded one, so the next attempt starts
  // from 0.
  const size_t name = info_.Url.rfind('/') + 1;
  info_.Url = info_.Url.substr(0, name) + ReplaceAll(info_.Url.substr(name), channel_, "own");
}
