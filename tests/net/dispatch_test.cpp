/*
 * Feeds hand-made envelopes straight to MessageProcessor and checks which registered handler runs.
 * Handlers append their names to one string in the fixture, and WhoHears empties it after each
 * message, so every expectation sees the effect of its own message alone. Registrations go through
 * static calls on the pool, either for an id in general or for an id on behalf of a scene object.
 */
#include <gmock/gmock.h>

#include "net/message_event_pool_manager.h"
#include "net/message_processor.h"
#include "protocol/envelope.pb.h"
#include "support/test_engine.h"

namespace {

using Pool = MessageEventPoolManager;
constexpr auto kId = protocol::ALERT_SINGLE_SIGN_ON_S2C;

struct Dispatch : testing::Test, TestEngine {
  Pool::MessageEvent Note(std::string name) {
    // Appends rather than assigns, so two handlers running for one message would show as
    // "firstsecond".
    return Bind(this, [this, name] { heard += name; });
  }
  std::string WhoHears(protocol::ProtoId id = kId) {
    protocol::Msg_S2C msg;
    msg.set_protoid(id);
    MessageProcessor::AnalysisMessage(msg);
    return std::exchange(heard, "");
  }

  const Ref<SceneObject> a = SceneObject::Create("a"), b = SceneObject::Create("b");
  std::string heard;
};

// The object's handler is registered last and still stays silent while a global one exists.
// Removing the global handler does not bring "first" back.
TEST_F(Dispatch, TheLatestGlobalHandlerHidesEveryObjects) {
  Pool::AddMessageListener(kId, Note("first"));
  Pool::AddMessageListener(kId, Note("second"));
  Pool::AddMessageListener(a, kId, Note("a"));
  EXPECT_EQ(WhoHears(), "second");
  Pool::RemoveCommonListener(kId);
  EXPECT_EQ(WhoHears(), "a");
}

TEST_F(Dispatch, AnIdBelongsToTheObjectThatAskedLastAndDoesNotFallBack) {
  EXPECT_FALSE(Pool::RemoveAllListener(a));
  Pool::AddMessageListener(a, kId, Note("a"));
  Pool::AddMessageListener(b, kId, Note("b"));
  // By now the id is b's, so removing a's claim must leave b's handler in place.
  Pool::RemoveTargetListener(a, kId);
  EXPECT_EQ(WhoHears(), "b");

  Pool::AddMessageListener(a, kId, Note("a"));
  // Here a had taken the id over from b. Destroying it leaves nobody, as b's earlier registration
  // is not restored.
  a->DestroyNow();
  EXPECT_EQ(WhoHears(), "");
  Pool::AddMessageListener(b, kId, Note("b"));
  EXPECT_TRUE(Pool::RemoveAllListener(b));
  EXPECT_EQ(WhoHears(), "");
}

TEST_F(Dispatch, AHandlerThatThrowsAndAnEnvelopeWithoutItsBodyAreOnlyLogged) {
  Pool::AddMessageListener(kId, [] { throw std::runtime_error("broken"); });
  // The envelope for this id is sent without a body, so its handler must not run; otherwise
  // "login" would appear in the joined result.
  Pool::AddMessageListener(protocol::REQUEST_LOGIN_S2C, Note("login"));
  EXPECT_EQ(WhoHears() + WhoHears(protocol::REQUEST_LOGIN_S2C), "");
  EXPECT_THAT(takeErrors(), testing::ElementsAre(testing::HasSubstr("broken"),
                                                 testing::HasSubstr("lacks what its body requires")));
}

}  // namespace
