// For tests that go through the whole schema.
#pragma once

#include <vector>

#include "protocol/envelope.pb.h"
#include "protocol/envelopes.h"

namespace protocol {

inline std::vector<ProtoId> AllIds() {
  std::vector<ProtoId> ids;
  for (int id = ProtoId_MIN; id <= ProtoId_MAX; ++id) {
    if (ProtoId_IsValid(id)) ids.push_back(static_cast<ProtoId>(id));
  }
  return ids;
}

/// An envelope with every body, and in each body all that it requires, but empty.
template <class Envelope>
Envelope HollowEnvelope(ProtoId id) {
  Envelope envelope;
  envelope.set_protoid(id);
  for (int i = 0; i < Envelope::descriptor()->field_count(); ++i) {
    const auto* member = Envelope::descriptor()->field(i);
    if (!member->message_type()) continue;
    auto* body = Envelope::GetReflection()->MutableMessage(&envelope, member);
    for (int j = 0; j < member->message_type()->field_count(); ++j) {
      const auto* field = member->message_type()->field(j);
      if (!field->is_required()) continue;
      if (field->message_type()) body->GetReflection()->MutableMessage(body, field);
      if (field->enum_type()) body->GetReflection()->SetEnum(body, field, field->default_value_enum());
      if (field->type() == field->TYPE_STRING) body->GetReflection()->SetString(body, field, "");
    }
  }
  return envelope;
}

}  // namespace protocol
