#include "server/transport/socket_hub.h"

namespace server {

bool SocketHub::Outbox::Queue(std::string_view bytes, bool thenClose) {
  {
    const std::scoped_lock lock(mutex);
    if (closing || finished) return false;
    // One frame always fits, however large, so that only a peer that has stopped reading is dropped.
    if (!queued.empty() && queued.size() + bytes.size() > kQueueLimit) {
      closing = true;
      queued.clear();
      connection.Close();
      ready.notify_one();
      return false;
    }
    queued.append(bytes);
    closing = thenClose;
  }
  ready.notify_one();
  return true;
}

void SocketHub::Outbox::Deliver() {
  std::unique_lock lock(mutex);
  while (true) {
    ready.wait(lock, [this] { return !queued.empty() || closing || finished; });
    if (queued.empty()) break;
    const std::string bytes = std::exchange(queued, {});
    lock.unlock();
    const bool sent = connection.Send(bytes);
    lock.lock();
    if (!sent) break;
  }
  if (closing) connection.Close();
}

void SocketHub::Outbox::Finish() {
  {
    const std::scoped_lock lock(mutex);
    finished = true;
  }
  ready.notify_one();
  writer = {};
}

std::shared_ptr<SocketHub::Outbox> SocketHub::Find(Connection& connection) const {
  const std::scoped_lock lock(mutex_);
  const auto found = outboxes_.find(&connection);
  return found == outboxes_.end() ? nullptr : found->second;
}

void SocketHub::Add(Connection& connection) {
  auto outbox = std::make_shared<Outbox>(connection);
  outbox->writer = std::jthread([outbox = outbox.get()] { outbox->Deliver(); });
  const std::scoped_lock lock(mutex_);
  outboxes_[&connection] = std::move(outbox);
}

void SocketHub::Remove(Connection& connection) {
  std::shared_ptr<Outbox> outbox;
  {
    const std::scoped_lock lock(mutex_);
    if (auto found = outboxes_.extract(&connection)) outbox = std::move(found.mapped());
  }
  if (outbox) outbox->Finish();
}

void SocketHub::Identify(Connection& connection, int64_t player) {
  const std::scoped_lock lock(mutex_);
  const auto found = outboxes_.find(&connection);
  if (found == outboxes_.end()) return;
  found->second->owner = player;
  if (const auto frames = waiting_.extract(player)) found->second->Queue(frames.mapped());
}

void SocketHub::Push(int64_t player, const std::string& frame) {
  const std::scoped_lock lock(mutex_);
  bool sent = false;
  for (const auto& [connection, outbox] : outboxes_) {
    if (outbox->owner == player) sent |= outbox->Queue(frame);
  }
  if (!sent) waiting_[player] += frame;
}

void SocketHub::ForgetPushes(int64_t player) {
  const std::scoped_lock lock(mutex_);
  waiting_.erase(player);
}

void SocketHub::Send(Connection& connection, std::string_view bytes) {
  if (const auto outbox = Find(connection)) outbox->Queue(bytes);
}

void SocketHub::SendAndClose(Connection& connection, std::string_view bytes) {
  if (const auto outbox = Find(connection)) outbox->Queue(bytes, true);
}

void SocketHub::SendToAll(std::string_view frame) {
  const std::scoped_lock lock(mutex_);
  for (const auto& [connection, outbox] : outboxes_) outbox->Queue(frame);
}

void SocketHub::CloseAll() {
  const std::scoped_lock lock(mutex_);
  for (const auto& [connection, outbox] : outboxes_) connection->Close();
}

int SocketHub::Count() const {
  const std::scoped_lock lock(mutex_);
  return static_cast<int>(outboxes_.size());
}

}  // namespace server
