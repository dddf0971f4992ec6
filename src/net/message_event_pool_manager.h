// Who hears a reply or a push, by its id: the global handler, or else the object that asked for it last.
// To hear the answer to one request and nothing else, use `Request` instead.
#pragma once

#include "engine/prelude.h"
#include "protocol/envelopes.h"

class MessageEventPoolManager {
 public:
  using MessageEvent = Callback<const protocol::Msg_S2C&>;

  /// Replaces the id's global handler. One whose owner is gone counts as removed.
  static void AddMessageListener(protocol::ProtoId id, MessageEvent handler);
  /// Takes the id from any other object, for as long as `object` lives.
  static void AddMessageListener(const Ref<SceneObject>& object, protocol::ProtoId id, MessageEvent handler);

  static void RemoveCommonListener(protocol::ProtoId id);
  /// An id that another object has taken since stays with that one.
  static void RemoveTargetListener(const Ref<SceneObject>& object, protocol::ProtoId id);
  /// Whether the object had registered at all.
  static bool RemoveAllListener(const Ref<SceneObject>& object);

  /// Runs one handler, or none; false when none listens.
  static bool ExecuteTargetListener(const protocol::Msg_S2C& msg);
};
