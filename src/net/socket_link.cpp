/*
 * Passes envelopes between the main thread and a socket through two queues and two threads, with
 * one mutex over all shared state. The send thread writes the front of the outbox, or connects if
 * there is no stream; the receive thread cuts what arrives into frames and fills the inbox. Long
 * network waits happen with the lock released, so the code keeps its own pointer to the stream or
 * frame and compares it with the member afterwards: a difference means that it was closed, cleared
 * or replaced meanwhile.
 */
#include "net/socket_link.h"

#include "engine/main_thread.h"
#include "net/tcp_stream.h"
#include "protocol/protobuf_serilizer.h"
#include "util/log_utils.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kPatience = 5000ms;
/// Keeps a server that breaks every connection from being asked in a tight loop.
constexpr auto kBetweenAttempts = 200ms;
/// What may wait for the main thread, which takes one envelope a frame: some seconds' worth of pushes.
constexpr size_t kMostWaiting = 512;
// 8 << 20 is 8 × 1,048,576 = 8,388,608 bytes. Whichever of the two limits is met first counts.
constexpr size_t kMostWaitingBytes = 8 << 20;

size_t SizeOf(const protocol::Msg_S2C& msg) { return msg.ByteSizeLong(); }

}  // namespace

// Both threads start during construction, so they are declared as the last members: what they use
// is built before them and outlives their join. With asleep_ true and no stream, both begin by
// waiting.
SocketLink::SocketLink()
    : threadSend_(std::bind_front(&SocketLink::SendMessage, this)),
      threadRecive_(std::bind_front(&SocketLink::ReceiveMessage, this)) {}

// Close must precede the join. After a stop request the waits still return their predicate's
// value, and it is the set asleep_ and the null stream_ that make them false and end the loops.
// The shutdown also cuts short a wait on the network.
SocketLink::~SocketLink() { Close(); }

bool SocketLink::Open(const std::string& address, int port) {
  Lock lock(mutex_);
  Disconnect();
  address_ = address;
  port_ = port;
  return Connect(lock);
}

void SocketLink::Close() {
  const Lock lock(mutex_);
  Disconnect();
  // Otherwise the send thread would take frames left in the outbox as a reason to connect again.
  asleep_ = true;
}

void SocketLink::Clear() {
  const Lock lock(mutex_);
  outbox_.clear();
  inbox_.clear();
  inboxBytes_ = 0;
}

void SocketLink::Enqueue(const protocol::Msg_C2S& msg) {
  // Encoded before the lock is taken, so that a large envelope holds up neither thread.
  std::string bytes = protocol::BuildPackage(msg, true);
  if (bytes.empty()) return engine::LogError(protocol::NameOf(msg.protoid()) + " cannot be encoded");
  LogUtils::Log("添加消息到发送队列：" + protocol::NameOf(msg.protoid()));

  const Lock lock(mutex_);
  outbox_.push_back(std::make_shared<const Frame>(Frame{msg.protoid(), std::move(bytes)}));
  changed_.notify_all();
}

std::optional<protocol::Msg_S2C> SocketLink::TakeReceived() {
  const Lock lock(mutex_);
  if (inbox_.empty()) return std::nullopt;
  std::optional oldest = std::move(inbox_.front());
  inbox_.pop_front();
  inboxBytes_ -= SizeOf(*oldest);
  return oldest;
}

bool SocketLink::AnyReceived() const {
  const Lock lock(mutex_);
  return !inbox_.empty();
}

void SocketLink::Wake() {
  const Lock lock(mutex_);
  // Without an address there is nothing to connect to, so the link sleeps on until Open gives it
  // one.
  asleep_ = address_.empty();
  changed_.notify_all();
}

void SocketLink::SetPaused(bool paused) {
  const Lock lock(mutex_);
  paused_ = paused;
  changed_.notify_all();
}

bool SocketLink::IsConnected() const {
  const Lock lock(mutex_);
  return stream_ != nullptr;
}

bool SocketLink::IsIdle() const {
  const Lock lock(mutex_);
  // A patience of 0 ms only polls, so holding the lock here stalls nobody.
  return !HasWork() && !connecting_ && (paused_ || !stream_ || !stream_->WaitUntilReadable(0ms));
}

int SocketLink::SentCount() const {
  const Lock lock(mutex_);
  return sentCount_;
}

bool SocketLink::HasWork() const {
  // connecting_ keeps the send thread from starting a second attempt while Open is making one on
  // another thread.
  return !asleep_ && !paused_ && !connecting_ && (mustReconnect_ || !outbox_.empty());
}

void SocketLink::SendMessage(const std::stop_token& stop) {
  Lock lock(mutex_);
  while (changed_.wait(lock, stop, [this] { return HasWork(); })) {
    if (stream_) {
      Send(lock);
    } else {
      Reconnect(lock, stop);
    }
  }
}

void SocketLink::ReceiveMessage(const std::stop_token& stop) {
  Lock lock(mutex_);
  while (changed_.wait(lock, stop, [this] { return stream_ && !paused_; })) {
    // This pointer keeps the socket from being closed during the wait, even if Disconnect drops
    // the member. Otherwise its descriptor could be reused under the poll.
    const std::shared_ptr<TcpStream> stream = stream_;
    lock.unlock();
    const bool isReadable = stream->WaitUntilReadable(kPatience);
    lock.lock();
    if (isReadable && stream == stream_ && !paused_) Receive();
  }
}

bool SocketLink::Connect(Lock& lock) {
  // Published in connecting_ so that Disconnect can cut the attempt short. The address and port
  // are copied below because another Open may change them while the lock is free.
  const auto stream = connecting_ = std::make_shared<TcpStream>();
  const std::string address = address_;
  const int port = port_;
  bool isConnected = true;
  lock.unlock();
  try {
    stream->Connect(address, port, kPatience);
  } catch (const std::runtime_error& error) {
    LogUtils::Log(error.what());
    isConnected = false;
  }
  lock.lock();
  if (stream != connecting_) return false;  // Closed meanwhile, or opened anew.

  connecting_ = nullptr;
  mustReconnect_ = false;
  // A failed attempt puts the link to sleep with its outbox intact, so the send thread does not go
  // on trying by itself.
  asleep_ = !isConnected;
  if (!isConnected) return false;
  stream_ = stream;
  // The old reader may hold the start of a frame that the last connection cut off, which must not
  // be joined to the new bytes.
  reader_ = {};
  changed_.notify_all();
  LogUtils::Log("建立连接成功!");
  return true;
}

void SocketLink::Reconnect(Lock& lock, const std::stop_token& stop) {
  // Returns if a stream appears or the work goes away before the pause is over. The pause counts
  // from the start of the last attempt: one begun at 1000 ms whose connection breaks at 1050 ms is
  // followed by the next at 1200 ms.
  if (changed_.wait_until(lock, stop, nextAttempt_, [this] { return stream_ || !HasWork(); })) return;
  LogUtils::Log("正在尝试重连");
  nextAttempt_ = std::chrono::steady_clock::now() + kBetweenAttempts;
  Connect(lock);
}

void SocketLink::Send(Lock& lock) {
  const std::shared_ptr<TcpStream> stream = stream_;
  // The frame stays in the outbox while it is written, so after a failure it goes out again,
  // whole, over the next connection.
  const std::shared_ptr<const Frame> frame = outbox_.front();
  lock.unlock();
  const bool isSent = stream->Write(frame->bytes, kPatience);
  lock.lock();

  if (isSent) {
    // Clear may have emptied the outbox during the write, and new frames may have followed;
    // popping blindly would lose one that was never sent.
    if (!outbox_.empty() && outbox_.front() == frame) outbox_.pop_front();
    ++sentCount_;
    LogUtils::Log("发送消息成功：" + protocol::NameOf(frame->id));
  } else if (stream == stream_) {
    LogUtils::Log("正在尝试发起重连");
    Disconnect();
  }
}

void SocketLink::Receive() {
  std::string bytes;
  // Here mustReconnect_ is left alone, so after an ordinary end a new connection waits until
  // something is queued.
  if (!stream_->Read(bytes)) {
    LogUtils::Log("ReceiveMessage：未接收到数据");
    return Disconnect();
  }
  reader_.Append(bytes);
  bool isFlooded = false;
  while (const std::optional<std::string> body = reader_.Next()) {
    // What does not fit is lost, as if the connection had broken before it came.
    isFlooded = inbox_.size() >= kMostWaiting || inboxBytes_ + body->size() > kMostWaitingBytes;
    // The count is tested before the envelope is added: with 511 waiting it becomes the 512th,
    // with 512 it is refused.
    if (isFlooded) break;
    auto msg = protocol::ProtobufSerilizer::DeSerialize<protocol::Msg_S2C>(*body);
    if (!msg) continue;
    inboxBytes_ += SizeOf(*msg);
    inbox_.push_back(std::move(*msg));
  }
  if (!inbox_.empty()) engine::MainThread::Wake();
  if (isFlooded) {
    engine::LogWarning(
        fmt::format("The socket's server sends faster than {} envelopes can be handled: it is "
                    "left, and connected to again",
                    inbox_.size()));
  }
  // The flag gives the send thread work even with an empty outbox. Disconnect has already notified
  // it, but the lock is still held, so it wakes to find the flag set.
  if (isFlooded || reader_.IsBroken()) {
    LogUtils::Log("正在尝试发起重连");
    Disconnect();
    mustReconnect_ = true;
  }
}

void SocketLink::Disconnect() {
  if (stream_) LogUtils::Log("关闭Socket");
  // Both members are emptied, so a thread that still waits on a stream finds that its copy no
  // longer matches. The streams are shut down, not closed, because such a thread may still be
  // using them.
  for (const auto& stream : {std::exchange(stream_, nullptr), std::exchange(connecting_, nullptr)}) {
    if (stream) stream->Shutdown();
  }
  changed_.notify_all();
}
