/*
 * Queues outgoing bytes per socket and has one writer thread for each socket send them. A sending
 * method finds its outboxes and queues under `mutex_`, collects a mark for each frame accepted,
 * releases the lock and only then waits for the marks. Locks nest in one order, the hub's before
 * an outbox's, and a writer takes only the lock of its own outbox. An outbox's `pending` and the
 * shared `queued_` change together under the outbox's lock, so `queued_` stays the sum of all that
 * is pending.
 */
#include "server/transport/socket_hub.h"

namespace server {

std::optional<uint64_t> SocketHub::Outbox::Queue(std::string_view bytes, bool thenClose) {
  uint64_t mark = 0;
  {
    const std::scoped_lock lock(mutex);
    // No mark means nothing to wait for. Since `closing` is set along with the last frame of
    // `SendAndClose`, later frames are refused here and cannot follow it.
    if (closing || finished || over) return std::nullopt;
    // One frame always fits, however large, so that only a peer that has stopped reading is dropped.
    if (!queued.empty() && queued.size() + bytes.size() > kQueueLimit) {
      // With 3 MiB queued, a frame of 2 MiB passes the 4 MiB limit and the peer is dropped, while
      // 5 MiB on an empty queue is taken. Bytes the writer has already picked up are not in
      // `queued` and do not count here.
      closing = true;
      allQueued -= std::exchange(pending, 0);
      queued.clear();
      connection.Close();
      ready.notify_one();
      return std::nullopt;
    }
    queued.append(bytes);
    pending += bytes.size();
    allQueued += bytes.size();
    // A mark is a position in the stream: after 100 bytes in all, a frame of 20 gets mark 120 and
    // has gone out once `sentTotal` reaches 120.
    mark = queuedTotal += bytes.size();
    closing = thenClose;
  }
  ready.notify_one();
  return mark;
}

void SocketHub::Outbox::Await(uint64_t mark, std::chrono::milliseconds patience) {
  std::unique_lock lock(mutex);
  progressed.wait_for(lock, patience, [&] { return sentTotal >= mark || over; });
}

void SocketHub::Outbox::Deliver() {
  std::unique_lock lock(mutex);
  while (true) {
    ready.wait(lock, [this] { return !queued.empty() || closing || finished; });
    // Reached with an empty queue only when closing or finished, so whatever was queued before
    // either is sent first.
    if (queued.empty()) break;
    const std::string bytes = std::exchange(queued, {});
    // Sending can block for long. Without the lock held, others can still queue to this outbox,
    // read its count or drop it.
    lock.unlock();
    const bool sent = connection.Send(bytes);
    lock.lock();
    // A peer dropped meanwhile has given its bytes back already.
    const size_t gone = std::min(pending, bytes.size());
    // If 100 bytes were taken and 30 more queued meanwhile, `pending` falls from 130 to 30. After
    // a drop it is 0, so `gone` is 0 and neither unsigned count wraps.
    pending -= gone;
    allQueued -= gone;
    if (!sent) break;
    sentTotal += bytes.size();
    progressed.notify_all();
  }
  if (closing) connection.Close();
  allQueued -= std::exchange(pending, 0);
  queued.clear();
  // Frees the waiters whose marks will now never be reached, as after a failed send.
  over = true;
  progressed.notify_all();
}

void SocketHub::Outbox::Finish() {
  {
    const std::scoped_lock lock(mutex);
    finished = true;
  }
  ready.notify_one();
  // Assigning an empty thread joins the old one. This has to happen outside the lock, which the
  // writer needs in order to drain the queue and end.
  writer = {};
}

size_t SocketHub::Outbox::Pending() {
  const std::scoped_lock lock(mutex);
  return pending;
}

void SocketHub::Outbox::Drop() {
  {
    const std::scoped_lock lock(mutex);
    closing = true;
    allQueued -= std::exchange(pending, 0);
    queued.clear();
  }
  connection.Close();
  ready.notify_one();
}

void SocketHub::Await(const Marks& marks) const {
  for (const auto& [outbox, mark] : marks) outbox->Await(mark, limits_.patience);
}

void SocketHub::QueueLocked(const std::shared_ptr<Outbox>& outbox, std::string_view bytes, bool thenClose,
                            Marks& marks) {
  // Each drop sets one outbox's pending bytes to zero, so the loop ends when the frame fits or
  // nobody has bytes left to give up. With a bound of 64 MiB, 60 queued and 10 to add, dropping a
  // peer that holds 20 leaves 40 and the frame fits. The victim may be `outbox` itself, and then
  // it gets no mark. Dropping leaves the map unchanged, so callers may be iterating over it.
  while (queued_ + bytes.size() > limits_.queued) {
    Outbox* furthest = nullptr;
    size_t most = 0;
    for (const auto& [connection, other] : outboxes_) {
      if (const size_t pending = other->Pending(); pending > most) furthest = other.get(), most = pending;
    }
    if (!furthest) break;
    furthest->Drop();
  }
  if (const auto mark = outbox->Queue(bytes, thenClose)) marks.emplace_back(outbox, *mark);
}

bool SocketHub::Add(Connection& connection) {
  const std::scoped_lock lock(mutex_);
  if (std::ssize(outboxes_) >= limits_.connections) return false;
  auto outbox = std::make_shared<Outbox>(connection, queued_);
  // Captures a plain pointer, since a shared one would let the running thread keep its own outbox
  // alive.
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
  // Done after the hub's lock is released, so that a slow drain holds up nobody else. Once out of
  // the map, the outbox can receive no new frames.
  if (outbox) outbox->Finish();
}

void SocketHub::Identify(Connection& connection, int64_t player) {
  Marks marks;
  {
    const std::scoped_lock lock(mutex_);
    const auto found = outboxes_.find(&connection);
    if (found == outboxes_.end()) return;
    found->second->owner = player;
    // The owner is set and the saved pushes are queued under one lock, so no newer push can
    // overtake them.
    if (const auto frames = waiting_.extract(player)) {
      waitingBytes_ -= frames.mapped().size();
      QueueLocked(found->second, frames.mapped(), false, marks);
    }
  }
  Await(marks);
}

void SocketHub::Push(int64_t player, const std::string& frame) {
  Marks marks;
  {
    const std::scoped_lock lock(mutex_);
    bool owned = false;
    for (const auto& [connection, outbox] : outboxes_) {
      if (outbox->owner != player) continue;
      owned = true;
      QueueLocked(outbox, frame, false, marks);
    }
    const auto waiting = waiting_.find(player);
    const size_t waits = waiting == waiting_.end() ? 0 : waiting->second.size();
    // With 60 KiB waiting for a player, a push of 5 KiB is left out, but a later one of 4 KiB
    // still fits the 64 KiB. A socket counts as the player's even if its queue refused the frame,
    // and then nothing is kept.
    if (!owned && waits + frame.size() <= limits_.waitingForOne &&
        waitingBytes_ + frame.size() <= limits_.waiting) {
      waiting_[player] += frame;
      waitingBytes_ += frame.size();
    }
  }
  Await(marks);
}

void SocketHub::ForgetPushes(int64_t player) {
  const std::scoped_lock lock(mutex_);
  if (const auto frames = waiting_.extract(player)) waitingBytes_ -= frames.mapped().size();
}

void SocketHub::Send(Connection& connection, std::string_view bytes) {
  Marks marks;
  {
    const std::scoped_lock lock(mutex_);
    const auto found = outboxes_.find(&connection);
    if (found != outboxes_.end()) QueueLocked(found->second, bytes, false, marks);
  }
  Await(marks);
}

void SocketHub::SendAndClose(Connection& connection, std::string_view bytes) {
  Marks marks;
  {
    const std::scoped_lock lock(mutex_);
    const auto found = outboxes_.find(&connection);
    if (found != outboxes_.end()) QueueLocked(found->second, bytes, true, marks);
  }
  Await(marks);
}

void SocketHub::SendToAll(std::string_view frame) {
  Marks marks;
  {
    const std::scoped_lock lock(mutex_);
    for (const auto& [connection, outbox] : outboxes_) QueueLocked(outbox, frame, false, marks);
  }
  Await(marks);
}

void SocketHub::CloseAll() {
  const std::scoped_lock lock(mutex_);
  // Only shuts the sockets down; their entries stay until `Remove` is called for each.
  for (const auto& [connection, outbox] : outboxes_) connection->Close();
}

bool SocketHub::Hold(size_t& held, size_t holding) {
  const std::scoped_lock lock(mutex_);
  // Replaces this socket's share of the total: with 50 held in all, going from 10 to 20 makes 60.
  // Shrinking always succeeds.
  if (holding > held && held_ - held + holding > limits_.held) return false;
  held_ = held_ - held + holding;
  held = holding;
  return true;
}

size_t SocketHub::Held() const {
  const std::scoped_lock lock(mutex_);
  return held_;
}

size_t SocketHub::Waiting() const {
  const std::scoped_lock lock(mutex_);
  return waitingBytes_;
}

int SocketHub::Count() const {
  const std::scoped_lock lock(mutex_);
  return static_cast<int>(outboxes_.size());
}

}  // namespace server
