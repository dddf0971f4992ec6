// How a rule turns a request down. The transaction is rolled back, and the client gets a failed common
// result.
#pragma once

#include "protocol/envelopes.h"

namespace server {

namespace pb = protocol;

struct Refusal {
  pb::ErrorCode code;
};

inline void Require(bool condition, pb::ErrorCode otherwise) {
  if (!condition) throw Refusal{otherwise};
}

template <class T>
T& Required(T* found, pb::ErrorCode otherwise) {
  Require(found != nullptr, otherwise);
  return *found;
}

}  // namespace server
