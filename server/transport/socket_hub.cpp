#include "server/transport/socket_hub.h"

namespace server {

void SocketHub::Add(Connection& connection) {
  const std::scoped_lock lock(mutex_);
  owners_[&connection] = 0;
}

void SocketHub::Remove(Connection& connection) {
  const std::scoped_lock lock(mutex_);
  owners_.erase(&connection);
}

void SocketHub::Identify(Connection& connection, int64_t player) {
  const std::scoped_lock lock(mutex_);
  owners_[&connection] = player;
  if (const auto frames = waiting_.extract(player)) connection.Send(frames.mapped());
}

void SocketHub::Push(int64_t player, const std::string& frame) {
  const std::scoped_lock lock(mutex_);
  bool sent = false;
  for (const auto& [connection, owner] : owners_) {
    if (owner == player) sent |= connection->Send(frame);
  }
  if (!sent) waiting_[player] += frame;
}

void SocketHub::ForgetPushes(int64_t player) {
  const std::scoped_lock lock(mutex_);
  waiting_.erase(player);
}

void SocketHub::Send(Connection& connection, std::string_view bytes) {
  const std::scoped_lock lock(mutex_);
  connection.Send(bytes);
}

void SocketHub::SendToAll(std::string_view frame) {
  const std::scoped_lock lock(mutex_);
  for (const auto& [connection, owner] : owners_) connection->Send(frame);
}

void SocketHub::CloseAll() {
  const std::scoped_lock lock(mutex_);
  for (const auto& [connection, owner] : owners_) connection->Close();
}

int SocketHub::Count() const {
  const std::scoped_lock lock(mutex_);
  return static_cast<int>(owners_.size());
}

}  // namespace server
