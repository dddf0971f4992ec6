/*
 * Downloads files in two ways. One is a routine that takes them one after another, collects the
 * failures and goes through those again, asking the player from time to time whether to go on. The
 * other hands a shared batch to worker threads, where each item retries by itself, while a
 * watching routine polls the batch and makes the callbacks. The workers never call back
 * themselves; they only set atomics that the watcher reads. Closing stops the watchers first and
 * then the threads.
 */
#include "app/download_manager.h"

#include <deque>

#include "app/unanswered_tip.h"
#include "engine/storage/files.h"
#include "engine/web/web_request.h"
#include "framework/tips.h"
#include "text/start.h"
#include "text/update.h"
#include "util/global_variable_utils.h"
#include "util/log_utils.h"
#include "util/misc_utils.h"
#include "util/persistent_component.h"

namespace {

constexpr size_t kMostThreads = 10;

/// Throws when the answer is not the file, or it cannot be written.
void Store(const BundleInfo& info, const std::filesystem::path& received,
           const engine::WebResponse& response) {
  if (!response.ok()) throw std::runtime_error(response.error);
  // Checked under the temporary name, so a file with the wrong digest never replaces the one in
  // place. An empty digest skips the check.
  if (!info.Md5.empty() && MiscUtils::GetMD5HashFromFile(received) != info.Md5)
    throw std::runtime_error("wrong digest");
  std::filesystem::rename(received, info.Path);
}

/// Takes away what a download that failed left: its part, and the folders made for it, up to the bundles'.
void RemoveLeftovers(const std::filesystem::path& received) {
  std::error_code ignored;  // There may be nothing to remove.
  std::filesystem::remove(received, ignored);
  const std::filesystem::path root = GlobalVariableUtils::AssetBundleFolderPath();
  // The test is on the parent, so the walk ends before the bundles' folder itself could be
  // removed. It also ends at the first folder that still holds something, or that cannot be read,
  // since `is_empty` then returns false.
  for (std::filesystem::path folder = received.parent_path();
       engine::IsInsideFolder(folder.parent_path(), root) && std::filesystem::is_empty(folder, ignored);
       folder = folder.parent_path()) {
    std::filesystem::remove(folder, ignored);
  }
}

}  // namespace

// Owned jointly by the watcher and the threads, so it lives until the last of them lets go. A
// deque builds its items in place and never moves them, which the atomics inside a DownloadItem
// would not allow.
struct DownloadManager::Batch {
  std::deque<DownloadItem> items;
  std::atomic<size_t> next = 0;
};

DownloadManager& DownloadManager::Instance() {
  return PersistentComponent<DownloadManager>("DownloadManager");
}

Routine DownloadManager::DownloadFileAc(BundleInfo info, Callback<bool> callback) {
  // Streamed to a file beside it, so that a large bundle never sits in memory, nor a bad one in its place;
  // an answer longer than the manifest says the bundle is cannot be it, and is not written on.
  const std::filesystem::path received = std::filesystem::path(info.Path).concat(".temp");
  const engine::WebCall call = engine::WebRequest::Get(info.Url)
                                   .SetIdleTimeout(DownloadItem::kIdleSeconds)
                                   .SetBodyLimit(static_cast<size_t>(info.Length))
                                   .Send(engine::WriteInto(received));
  co_yield call.Finished();
  bool stored = true;
  try {
    Store(info, received, call.response());
  } catch (const std::exception& error) {
    LogUtils::Log(fmt::format("下载失败：url: {}, error: {}", info.Url, error.what()));
    RemoveLeftovers(received);
    stored = false;
  }
  // Called once for either outcome, and outside the `try`, so that an exception from the callback
  // is not taken for a failed download.
  callback(stored);
}

void DownloadManager::DownloadFiles(std::vector<BundleInfo> infos, Progress loopCallback, Action callback) {
  StartRoutine(DownloadInPasses(std::move(infos), std::move(loopCallback), std::move(callback)));
}

Routine DownloadManager::DownloadInPasses(std::vector<BundleInfo> infos, Progress loopCallback,
                                          Action callback) {
  for (int pass = 1;; ++pass) {
    std::vector<BundleInfo> failed;
    // Starts again with each pass and is measured against that pass alone: with 10 files of which
    // 2 fail, the first pass reaches 0.8, and the second reports 0.5 and 1 if both succeed.
    float stored = 0;
    for (const BundleInfo& info : infos) {
      // The captured references point into this routine's own frame, which stays put while it
      // waits here for the one file.
      co_yield DownloadFileAc(info, Bind(this, [&](bool success) {
                                success ? loopCallback(++stored / static_cast<float>(infos.size()))
                                        : failed.push_back(info);
                              }));
    }
    if (failed.empty()) break;
    infos = std::move(failed);
    // Passes whose number is a multiple of `kPassesBeforeAsking` fall through to the question; the
    // rest go straight on after a short wait.
    if (pass % kPassesBeforeAsking != 0) {
      tips::Notice(text::kRetryingDownloads);
      co_yield Wait::RealSeconds(DownloadItem::kRetrySeconds);
      continue;
    }
    // What the server sends may never match: the player decides whether to go on trying.
    // Asked again should the question vanish unanswered.
    const auto answered = std::make_shared<bool>(false);
    // Looks once a frame, and asks only while no tip is waiting, so the question is not stacked on
    // itself.
    while (!*answered) {
      if (IsNoTipWaiting()) {
        tips::AskOrQuit({.text = text::kDownloadsKeepFailing,
                         .onConfirm = Bind(this, [answered] { *answered = true; }),
                         .confirmCaption = text::kTryAgain,
                         .cancelCaption = text::kLeaveGame});
      }
      co_yield Wait::NextFrame();
    }
  }
  callback();
}

void DownloadManager::DownloadFileUseThread(BundleInfo info, Progress processCallback, Action callback,
                                            Callback<int64_t> noRoom, Action tooLarge) {
  // The handle is kept so that CloseAllThread can stop the watcher. A single file is polled once a
  // second, the batch below at the end of each frame.
  watchers_.push_back(StartRoutine(Watch(StartThreads({std::move(info)}), Wait::RealSeconds(1),
                                         processCallback, callback, noRoom, tooLarge)));
}

void DownloadManager::DownloadFilesUseThread(std::vector<BundleInfo> infos, Progress loopCallback,
                                             Action callback) {
  watchers_.push_back(
      StartRoutine(Watch(StartThreads(std::move(infos)), Wait::EndOfFrame(), loopCallback, callback)));
}

std::shared_ptr<DownloadManager::Batch> DownloadManager::StartThreads(std::vector<BundleInfo> infos) {
  const auto batch = std::make_shared<Batch>();
  // The whole batch is filled before the first thread starts and never grows afterwards, so the
  // threads can index it without a lock.
  for (BundleInfo& info : infos) batch->items.emplace_back(std::move(info));
  for (size_t i = 0; i < std::min(batch->items.size(), kMostThreads); ++i) {
    // The WebWork is made on the calling thread, one for each worker, and moved into the thread's
    // own variable, which holds it until the loop ends. Moving it out of the capture is why the
    // lambda is `mutable`.
    threadList_.emplace_back([batch, work = engine::WebWork()](const std::stop_token& stop) mutable {
      const engine::WebWork untilItEnds = std::move(work);
      // The atomic increment gives each index to one thread only. With 25 files, ten threads take
      // 0 to 9 and whoever is done first takes 10. After a stop, Run returns at once and the
      // remaining indexes pass quickly.
      for (size_t index = batch->next++; index < batch->items.size(); index = batch->next++)
        batch->items[index].Run(stop);
    });
  }
  return batch;
}

Routine DownloadManager::Watch(std::shared_ptr<Batch> batch, Wait pause, Progress progress, Action callback,
                               Callback<int64_t> noRoom, Action tooLarge) {
  const auto& items = batch->items;
  for (bool done = false; !done;) {
    co_yield pause;
    for (const DownloadItem& item : items) {
      // Ends the watch for good: neither `progress` nor `callback` is called after this.
      if (item.RoomNeeded() > 0 && noRoom) co_return noRoom(item.RoomNeeded());
      if (item.IsLargerThanOffered() && tooLarge) co_return tooLarge();
    }
    const auto finishCount = std::ranges::count_if(items, &DownloadItem::isComplete);
    done = finishCount == std::ssize(items);
    // One file reports its share of bytes, several report finished files: 1 of 4 gives 0.25. An
    // empty batch counts as done after the first pause.
    progress(done ? 1 : items.size() == 1 ? items[0].GetProcess() : float(finishCount) / float(items.size()));
  }
  callback();
}

void DownloadManager::CloseAllThread() {
  // Before the threads, so that no callback arrives for transfers that are being closed.
  for (const RoutineHandle& watcher : std::exchange(watchers_, {})) watcher.Stop();
  for (std::jthread& thread : threadList_) thread.request_stop();
  // Destroying a jthread joins it, so this blocks until each worker has returned. All were asked
  // to stop beforehand, so they wind down together and not one after another.
  threadList_.clear();
}
