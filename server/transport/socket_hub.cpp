#include "server/transport/socket_hub.h"

namespace server {

std::optional<uint64_t> SocketHub::Outbox::Queue(std::string_view bytes, bool thenClose) {
  uint64_t mark = 0;
  {
    const std::scoped_lock lock(mutex);
    if (closing || finished || over) return std::nullopt;
    // One frame always fits, however large, so that only a peer that has stopped reading is dropped.
    if (!queued.empty() && queued.size() + bytes.size() > kQueueLimit) {
      closing = true;
      queued.clear();
      connection.Close();
      ready.notify_one();
      return std::nullopt;
    }
    queued.append(bytes);
    mark = queuedTotal += bytes.size();
    closing = thenClose;
  }
  ready.notify_one();
  return mark;
}

void SocketHub::Outbox::Await(uint64_t mark) {
  std::unique_lock lock(mutex);
  progressed.wait_for(lock, kPatience, [&] { return sentTotal >= mark || over; });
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
    sentTotal += bytes.size();
    progressed.notify_all();
  }
  if (closing) connection.Close();
  over = true;
  progressed.notify_all();
}

void SocketHub::Outbox::Finish() {
  {
    const std::scoped_lock lock(mutex);
    finished = true;
  }
  ready.notify_one();
  writer = {};
}

void SocketHub::Await(const Marks& marks) {
  for (const auto& [outbox, mark] : marks) outbox->Await(mark);
}

std::shared_ptr<SocketHub::Outbox> SocketHub::Find(Connection& connection) const {
  const std::scoped_lock lock(mutex_);
  const auto found = outboxes_.find(&connection);
  return found == outboxes_.end() ? nullptr : found->second;
}

bool SocketHub::Add(Connection& connection) {
  const std::scoped_lock lock(mutex_);
  if (std::ssize(outboxes_) >= limits_.connections) return false;
  auto outbox = std::make_shared<Outbox>(connection);
  outbox->writer = std::jthread([outbox = outbox.get()] { outbox->Deliver(); });
  outboxes_[&connection] = std::move(outbox);
  return true;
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
  Marks marks;
  {
    const std::scoped_lock lock(mutex_);
    const auto found = outboxes_.find(&connection);
    if (found == outboxes_.end()) return;
    found->second->owner = player;
    const auto frames = waiting_.extract(player);
    if (const auto mark = frames ? found->second->Queue(frames.mapped()) : std::nullopt)
      marks.emplace_back(found->second, *mark);
  }
  Await(marks);
}

void SocketHub::Push(int64_t player, const std::string& frame) {
  Marks marks;
  {
    const std::scoped_lock lock(mutex_);
    for (const auto& [connection, outbox] : outboxes_) {
      if (outbox->owner != player) continue;
      if (const auto mark = outbox->Queue(frame)) marks.emplace_back(outbox, *mark);
    }
    if (marks.empty()) waiting_[player] += frame;
  }
  Await(marks);
}

void SocketHub::ForgetPushes(int64_t player) {
  const std::scoped_lock lock(mutex_);
  waiting_.erase(player);
}

void SocketHub::Send(Connection& connection, std::string_view bytes) {
  const auto outbox = Find(connection);
  if (const auto mark = outbox ? outbox->Queue(bytes) : std::nullopt) outbox->Await(*mark);
}

void SocketHub::SendAndClose(Connection& connection, std::string_view bytes) {
  const auto outbox = Find(connection);
  if (const auto mark = outbox ? outbox->Queue(bytes, true) : std::nullopt) outbox->Await(*mark);
}

void SocketHub::SendToAll(std::string_view frame) {
  Marks marks;
  {
    const std::scoped_lock lock(mutex_);
    for (const auto& [connection, outbox] : outboxes_) {
      if (const auto mark = outbox->Queue(frame)) marks.emplace_back(outbox, *mark);
    }
  }
  Await(marks);
}

void SocketHub::CloseAll() {
  const std::scoped_lock lock(mutex_);
  for (const auto& [connection, outbox] : outboxes_) connection->Close();
}

bool SocketHub::Hold(size_t& held, size_t holding) {
  const std::scoped_lock lock(mutex_);
  if (holding > held && held_ - held + holding > limits_.held) return false;
  held_ = held_ - held + holding;
  held = holding;
  return true;
}

size_t SocketHub::Held() const {
  const std::scoped_lock lock(mutex_);
  return held_;
}

int SocketHub::Count() const {
  const std::scoped_lock lock(mutex_);
  return static_cast<int>(outboxes_.size());
}

}  // namespace server
