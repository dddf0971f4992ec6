// What the account makes of the standing handlers' news: the pushes and results that write the user model and
// the shared data, whatever screen is open.
#pragma once

#include <string>

#include "protocol/envelopes.h"

/// `app/` connects these to `ServerNews` at start. Each tells the screens through `ServerNews` only once the
/// model is written, so a screen that hears it reads the new values.
namespace account_news {

/// A profile, pushed or in answer; then `userInfo`.
void HearProfile(const protocol::Msg_S2C& msg);
/// Another account was linked, and may have brought the first-link gift; then `bindResult` and
/// `bindingsChanged`.
void HearBinding(const protocol::RequestBindThirdAccount_S2C& result);
/// A binding succeeded; `bound` names what was bound. Then `bindingsChanged`, for a phone.
void HearBindingConfirmed(const std::string& bound);

}  // namespace account_news
