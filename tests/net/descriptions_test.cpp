// What the game keeps of the schema while it moves messages.
#include <google/protobuf/descriptor.h>

#include "support/game.h"
#include "support/player.h"
#include "support/travel.h"

namespace {

constexpr const char* kSchemaFiles[] = {
    "protocol/account.proto",  "protocol/country.proto", "protocol/enums.proto",
    "protocol/envelope.proto", "protocol/level.proto",   "protocol/reward.proto",
    "protocol/shop.proto",     "protocol/social.proto",  "protocol/system.proto",
};

std::vector<std::string> DescribedFiles() {
  std::vector<std::string> described;
  for (const char* file : kSchemaFiles) {
    // Asks without building, as any other question of the pool would.
    if (google::protobuf::DescriptorPool::generated_pool()->InternalIsFileLoaded(file))
      described.push_back(file);
  }
  return described;
}

// The descriptions take half a mebibyte once built, and the wire needs none of them.
TEST_F(GameTest, AFirstJourneyMovesItsMessagesWithoutDescribingTheSchema) {
  ArriveAsANewPlayer(*this);
  EnterLevel(*this, 1001);
  WalkThroughTutorial(*this);
  tap("teachComplete/btnLeave");
  EnterLevel(*this, 1002);
  SolveBoard(*this);
  waitFor("completeTip");
  EXPECT_THAT(DescribedFiles(), testing::IsEmpty());
}

}  // namespace
