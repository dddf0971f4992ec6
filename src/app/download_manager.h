// Fetches bundles and packages from the content server. Every form checks the digest that it is given,
// never leaves part of a file in its place, and calls back on the main thread.
#pragma once

#include <memory>
#include <thread>
#include <vector>

#include "app/download_item.h"
#include "engine/prelude.h"

class DownloadManager : public Component {
 public:
  using BundleInfo = ::BundleInfo;
  /// From 0 to 1.
  using Progress = Callback<float>;

  static DownloadManager& Instance();

  /// After this many passes in a row that leave files unstored, the player chooses to try again or to quit.
  static constexpr int kPassesBeforeAsking = 3;

  /// One after another, in further passes over those that failed, until all are stored.
  void DownloadFiles(std::vector<BundleInfo> infos, Progress loopCallback, Action callback);
  /// One large file on a thread of its own, with its progress once a second. When the server says that it is
  /// larger than the room left for it, it is not fetched, and `noRoom` hears the bytes that it needs; when
  /// its answer says or proves that it is larger than `info` says, what came is thrown away, and
  /// `tooLarge` hears it.
  void DownloadFileUseThread(BundleInfo info, Progress processCallback, Action callback,
                             Callback<int64_t> noRoom = nullptr, Action tooLarge = nullptr);
  /// On up to ten threads.
  void DownloadFilesUseThread(std::vector<BundleInfo> infos, Progress loopCallback, Action callback);
  /// One attempt.
  static Routine DownloadFileAc(BundleInfo info, Callback<bool> callback);
  /// What was fetched so far stays, to be resumed.
  void CloseAllThread();

 protected:
  void OnDestroy() override { CloseAllThread(); }

 private:
  struct Batch;

  std::shared_ptr<Batch> StartThreads(std::vector<BundleInfo> infos);
  Routine DownloadInPasses(std::vector<BundleInfo> infos, Progress loopCallback, Action callback);
  Routine Watch(std::shared_ptr<Batch> batch, Wait pause, Progress progress, Action callback,
                Callback<int64_t> noRoom = nullptr, Action tooLarge = nullptr);

  std::vector<std::jthread> threadList_;
  std::vector<RoutineHandle> watchers_;
};
