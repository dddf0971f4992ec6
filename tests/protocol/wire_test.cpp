// The wire rules, against bytes worked out by hand.
#include <gmock/gmock.h>

#include "protocol/base64.h"
#include "protocol/envelopes.h"
#include "protocol/frames.h"
#include "protocol/hollow_envelope.h"
#include "protocol/protobuf_serilizer.h"

namespace protocol {
namespace {

std::string Hex(std::string_view digits) {
  std::string bytes;
  for (size_t i = 0; i < digits.size(); i += 3) {
    bytes += static_cast<char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16));
  }
  return bytes;
}

Msg_C2S Request(ProtoId id) {
  Msg_C2S request;
  request.set_protoid(id);
  return request;
}

std::optional<Msg_S2C> Decode(std::string_view digits) {
  return ProtobufSerilizer::DeSerialize<Msg_S2C>(Hex(digits));
}

TEST(Wire, OptionalMembersAtTheirDefaultAreLeftOut) {
  Msg_C2S heartbeat = Request(SYSTEM_HEART_C2S);
  heartbeat.set_token("");
  heartbeat.set_version("1.0.0");
  EXPECT_EQ(BuildPackage(heartbeat, false), Hex("08 91 4E 1A 05 31 2E 30 2E 30"));
  EXPECT_EQ(BuildPackage(heartbeat, true), Hex("00 00 00 0A 08 91 4E 1A 05 31 2E 30 2E 30"));

  SimpleUserInfo profile;
  profile.set_birthday(0);
  profile.set_sex(SEX_DEFAULT);
  EXPECT_EQ(ProtobufSerilizer::Serialize(profile), "");
  profile.set_sex(SEX_MALE);
  EXPECT_EQ(ProtobufSerilizer::Serialize(profile), Hex("28 00"));
}

TEST(Wire, RequiredNumbersAreAlwaysWritten) {
  Msg_C2S settle = Request(REPORT_GAME_SETTLE_C2S);
  settle.mutable_reportgamesettle()->set_bout(0);
  EXPECT_EQ(BuildPackage(settle, false), Hex("08 D4 4E DA 02 08 08 00 10 00 18 00 20 00"));

  Msg_C2S login = Request(REQUEST_LOGIN_C2S);
  login.mutable_requestlogin()->set_machinecode("m");
  EXPECT_EQ(BuildPackage(login, false), Hex("08 9D 4E 62 05 08 00 12 01 6D"));
}

TEST(Wire, NumbersKeepTheirPlainForms) {
  SKU vip;
  vip.set_skuid(-1);
  vip.set_price(1.5f);
  EXPECT_EQ(ProtobufSerilizer::Serialize(vip),
            Hex("08 FF FF FF FF FF FF FF FF FF 01 15 00 00 C0 3F 1D 00 00 00 00"));

  RequestDeleteMessage_C2S unpacked;
  for (const int id : {1, 0, 300}) unpacked.add_ids(id);
  EXPECT_EQ(ProtobufSerilizer::Serialize(unpacked), Hex("08 01 08 00 08 AC 02"));
}

TEST(Wire, AnUnsetEnumerationWithoutAZeroCannotBeEncoded) {
  EXPECT_EQ(BuildPackage(Msg_C2S(), true), "");
  Msg_C2S buy = Request(REQUEST_BUY_SKU_C2S);
  buy.mutable_requestbuysku()->set_skuid(1);
  EXPECT_EQ(BuildPackage(buy, false), "");
}

TEST(Wire, AbsentMembersReadAsTheirDefaultsAndUnknownTagsAreSkipped) {
  const auto reply = Decode("08 92 4E 12 00 B0 02 07");  // An empty result, then the unused tag 38.
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->commonresult().protoid(), SYSTEM_HEART_C2S);
  EXPECT_EQ(ErrorCodeOf(reply->commonresult()), ERROR_NORMAL);
}

TEST(Wire, BadBytesFailAsAWholeAndAreLogged) {
  static std::string logged;
  ProtobufSerilizer::SetFailureLog([](std::string_view line) { logged = line; });
  for (const char* digits : {
           "",                               // No id.
           "08 E5 4E",                       // The id 10085, which is not assigned.
           "08 92 4E 12 05 10 00 18 F0 07",  // The error code 1008, likewise.
           "08 92 4E 12 04 10 00 18 00",     // The error code 0.
           "08 F5 4E EA 02 04 08 01 08 09",  // An unlisted network in a list.
           "08 D9 4E 82 02 04 0A 02 18 04",  // An unlisted kind of good, in a list's element.
           "08 92 4E 12 05 10",              // Cut short.
       }) {
    logged.clear();
    EXPECT_FALSE(Decode(digits)) << digits;
    EXPECT_THAT(logged, testing::StartsWith("反序列化失败: ")) << digits;
  }
  ProtobufSerilizer::SetFailureLog(nullptr);
}

// The rules hold in every message that a body holds, and in every element of a list.
TEST(Wire, MembersOfListsFollowTheSameRules) {
  const auto actions = [](std::initializer_list<std::optional<ActionType>> types) {
    Msg_C2S request = Request(REQUEST_USER_ACTION_C2S);
    for (const auto& type : types) {
      Action& action = *request.mutable_requestuseraction()->add_actions();
      if (type) action.set_type(*type);
      action.set_param("");
    }
    return request;
  };
  const auto statuses = [](bool hasAction) {
    Msg_C2S report = Request(REPORT_USER_ACTION_C2S);
    ActionStatus& status = *report.mutable_reportuseraction()->add_actions();
    if (hasAction) status.mutable_action();
    return report;
  };
  const auto stray = [&actions](int number) {
    Msg_C2S request = actions({ACTION_GUIDE});
    request.mutable_requestuseraction()->mutable_actions(0)->mutable_unknown_fields()->AddVarint(number, 9);
    return request;
  };
  const std::pair<Msg_C2S, std::string_view> cases[] = {
      // An empty text at its default is left out, and so is the whole list's.
      {actions({ACTION_GUIDE}), "08 9B 4E 5A 04 0A 02 08 02"},
      // A required enumeration without a 0, unset in the second element.
      {actions({ACTION_GUIDE, std::nullopt}), ""},
      // A required message stays absent, and a required flag is written as false, two levels down.
      {statuses(false), "08 9A 4E 52 04 0A 02 10 00"},
      // The absent enumeration of a message that is there.
      {statuses(true), ""},
      // A member's own number, holding what its type lacks.
      {stray(Action::kTypeFieldNumber), ""},
      // A number that no member has travels as it came.
      {stray(7), "08 9B 4E 5A 06 0A 04 08 02 38 09"},
  };
  for (const auto& [request, digits] : cases) {
    EXPECT_EQ(BuildPackage(request, false), Hex(digits)) << request.ShortDebugString();
  }
}

/// Sets every member of the message, down to `depth` messages inside it: to its default, or to a value
/// that differs from it, with a negative number, an enumeration's last value and a text of more than ASCII.
void Fill(google::protobuf::Message& message, bool isAtDefault, int depth) {
  using google::protobuf::FieldDescriptor;
  const auto& reflection = *message.GetReflection();
  for (int i = 0; i < message.GetDescriptor()->field_count(); ++i) {
    const FieldDescriptor* field = message.GetDescriptor()->field(i);
    const int count = field->is_repeated() ? 2 : 1;
    for (int n = 0; n < count; ++n) {
      const bool isDefault = isAtDefault || n == 1;
      switch (field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_MESSAGE:
          if (depth > 0) {
            Fill(field->is_repeated() ? *reflection.AddMessage(&message, field)
                                      : *reflection.MutableMessage(&message, field),
                 isAtDefault, depth - 1);
          }
          break;
        case FieldDescriptor::CPPTYPE_INT32: {
          const int32_t value = isDefault ? field->default_value_int32() : -7;
          field->is_repeated() ? reflection.AddInt32(&message, field, value)
                               : reflection.SetInt32(&message, field, value);
          break;
        }
        case FieldDescriptor::CPPTYPE_INT64: {
          const int64_t value = isDefault ? field->default_value_int64() : 5'000'000'001;
          field->is_repeated() ? reflection.AddInt64(&message, field, value)
                               : reflection.SetInt64(&message, field, value);
          break;
        }
        case FieldDescriptor::CPPTYPE_FLOAT: {
          const float value = isDefault ? field->default_value_float() : 2.5F;
          field->is_repeated() ? reflection.AddFloat(&message, field, value)
                               : reflection.SetFloat(&message, field, value);
          break;
        }
        case FieldDescriptor::CPPTYPE_BOOL: {
          const bool value = isDefault ? field->default_value_bool() : !field->default_value_bool();
          field->is_repeated() ? reflection.AddBool(&message, field, value)
                               : reflection.SetBool(&message, field, value);
          break;
        }
        case FieldDescriptor::CPPTYPE_ENUM: {
          const auto* type = field->enum_type();
          const auto* value = isDefault ? field->default_value_enum() : type->value(type->value_count() - 1);
          field->is_repeated() ? reflection.AddEnum(&message, field, value)
                               : reflection.SetEnum(&message, field, value);
          break;
        }
        case FieldDescriptor::CPPTYPE_STRING: {
          const std::string value = isDefault ? field->default_value_string() : "é-1";
          field->is_repeated() ? reflection.AddString(&message, field, value)
                               : reflection.SetString(&message, field, value);
          break;
        }
        default:
          FAIL() << field->full_name() << " is of a type that the fill does not know";
      }
    }
  }
}

/// Adds the frames of the id's envelope, hollow and filled both ways, and gives how many could be encoded.
template <class Envelope>
int AddEveryForm(std::string& all, ProtoId id) {
  std::vector<Envelope> forms{HollowEnvelope<Envelope>(id)};
  for (const bool isAtDefault : {true, false}) {
    Fill(forms.emplace_back(), isAtDefault, 3);
    forms.back().set_protoid(id);
  }
  int encoded = 0;
  for (const Envelope& form : forms) {
    const std::string frame = BuildPackage(form, true);
    all += frame;
    if (frame.empty()) continue;
    ++encoded;
    // And what was written reads back as itself.
    const auto read = ProtobufSerilizer::DeSerialize<Envelope>(BuildPackage(form, false));
    EXPECT_TRUE(read && BuildPackage(*read, true) == frame) << form.ShortDebugString();
  }
  return encoded;
}

// Any change of what travels changes the digest: every id's envelope, hollow and with every member of every
// body set, at its default or not. A sum that both directions of the wire must keep.
TEST(Wire, EveryBodyTravelsAsItAlwaysHas) {
  std::string all;
  int encoded = 0;
  for (const ProtoId id : AllIds())
    encoded += AddEveryForm<Msg_C2S>(all, id) + AddEveryForm<Msg_S2C>(all, id);
  uint64_t digest = 14695981039346656037ULL;  // FNV-1a, over the frames one after the other.
  for (const unsigned char byte : all) digest = (digest ^ byte) * 1099511628211ULL;
  EXPECT_EQ(encoded, 624);
  EXPECT_EQ(all.size(), 615784U);
  EXPECT_EQ(digest, 6751078491792581701U);
}

TEST(Envelopes, ATransportFailureCarriesZeroButNeverTravels) {
  const Msg_S2C failure = TransportFailureResult(Request(REQUEST_START_GAME_C2S));
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the code must outlive a copy
  const CommonResult_S2C copy = failure.commonresult();
  EXPECT_EQ(ErrorCodeOf(copy), kTransportFailure);
  EXPECT_EQ(copy.c2s().protoid(), REQUEST_START_GAME_C2S);
  EXPECT_EQ(BuildPackage(failure, false), "");
}

TEST(Envelopes, EveryIdHasABodyInExactlyOneEnvelope) {
  for (const ProtoId id : AllIds()) {
    EXPECT_EQ(HasBody(HollowEnvelope<Msg_C2S>(id)), NameOf(id).ends_with("C2S")) << NameOf(id);
    EXPECT_EQ(HasBody(HollowEnvelope<Msg_S2C>(id)), NameOf(id).ends_with("S2C")) << NameOf(id);
  }
}

TEST(Envelopes, AMissingOrHollowBodyIsNoticed) {
  EXPECT_TRUE(HasBody(Request(REQUEST_USER_INFO_C2S)));
  EXPECT_FALSE(HasBody(*Decode("08 9E 4E")));        // A login reply without a body,
  EXPECT_FALSE(HasBody(*Decode("08 9E 4E 32 00")));  // and with one that lacks its token.
  EXPECT_FALSE(IsComplete(*Decode("08 9E 4E")));

  EXPECT_FALSE(HasBody(*Decode("08 C6 4E")));    // A level status that the server left out, being all lists,
  EXPECT_TRUE(IsComplete(*Decode("08 C6 4E")));  // is an empty one.
}

TEST(Envelopes, ABodyIsEnclosedUnderItsIdAndLeftOutWhenItHasNoMembers) {
  const Msg_C2S plain = Enclose(RequestUserInfo_C2S());
  EXPECT_EQ(plain.protoid(), REQUEST_USER_INFO_C2S);
  EXPECT_FALSE(plain.has_requestuserinfo());

  RequestPhoneCode_C2S code;
  const Msg_C2S withoutPhone = Enclose(code);
  EXPECT_EQ(withoutPhone.protoid(), REQUEST_PHONE_CODE_C2S);
  EXPECT_TRUE(withoutPhone.has_requestphonecode());
  EXPECT_FALSE(HasBody(withoutPhone));  // There, but without the text that it requires.
  code.set_phonenum("1");
  EXPECT_TRUE(HasBody(Enclose(code)));

  EXPECT_THAT([] { Enclose(RequestLogin_S2C()); },
              testing::ThrowsMessage<std::invalid_argument>(
                  testing::StrEq("protocol.RequestLogin_S2C is not the body of a request")));
}

TEST(Envelopes, AReplysIdIsItsRequestsAndAnUnlistedIdIsItsNumber) {
  const std::pair<ProtoId, std::optional<ProtoId>> replies[] = {
      {REQUEST_LOGIN_C2S, REQUEST_LOGIN_S2C},
      {REQUEST_COUNTRY_PAGE_UNLOCK_C2S, REQUEST_COUNTRY_PAGE_UNLOCK_S2C},
      {SYSTEM_HEART_C2S, std::nullopt},
      {REQUEST_LOGIN_S2C, REQUEST_LOGIN_S2C},
      {static_cast<ProtoId>(10085), std::nullopt},
  };
  for (const auto& [request, reply] : replies) EXPECT_EQ(ReplyIdOf(request), reply) << request;
  EXPECT_EQ(NameOf(REPORT_CLICK_COUNT_C2S), "REPORT_CLICK_COUNT_C2S");
  EXPECT_EQ(NameOf(static_cast<ProtoId>(10085)), "10085");
}

TEST(Envelopes, AnAmountBelowZeroOrAProfileWithoutItsPlayerIsOutOfRange) {
  const auto profile = [](int64_t gold, const char* nick) {
    Msg_S2C reply;
    reply.set_protoid(REQUEST_USER_INFO_S2C);
    SimpleUserInfo& simple = *reply.mutable_requestuserinfo()->mutable_simpleinfo();
    simple.set_userid("7");
    if (nick) simple.set_nickname(nick);
    reply.mutable_requestuserinfo()->mutable_otherinfo()->set_gold(gold);
    return reply;
  };
  const auto shownAs = [&profile](const std::string& id) {
    Msg_S2C reply = profile(1, "n");
    reply.mutable_requestuserinfo()->mutable_simpleinfo()->set_showid(id);
    return reply;
  };
  Msg_S2C levels;
  levels.set_protoid(REQUEST_GAME_LEVEL_STATUS_S2C);
  levels.mutable_requestgamelevelstatus()->add_unlocklevels()->set_gold(10);
  levels.mutable_requestgamelevelstatus()->add_unlocklevels()->set_gold(-10);
  Msg_S2C vip;
  vip.set_protoid(REQUEST_VIP_INFO_S2C);
  vip.mutable_requestvipinfo()->set_price(-0.5F);
  Msg_S2C vipGold;
  vipGold.set_protoid(REQUEST_VIP_INFO_S2C);
  vipGold.mutable_requestvipinfo()->set_parameter(-1000);
  Msg_S2C tools;
  tools.set_protoid(REQUEST_USE_AUTO_TAG_S2C);
  tools.mutable_requestuseautotag()->set_number(-1);

  const std::pair<Msg_S2C, std::optional<std::string>> cases[] = {
      {profile(0, ""), std::nullopt},
      {profile(5'000'000'000, "n"), std::nullopt},
      {profile(-5, "n"), "RequestUserInfo.otherInfo.gold is -5"},
      {profile(1, nullptr), "RequestUserInfo.simpleInfo.nickName is missing"},
      {profile(1, std::string(256, 'n').c_str()), std::nullopt},
      {profile(1, std::string(257, 'n').c_str()),
       "RequestUserInfo.simpleInfo.nickName is longer than 256 bytes"},
      {shownAs(std::string(257, '1')), "RequestUserInfo.simpleInfo.showId is longer than 256 bytes"},
      {levels, "requestGameLevelStatus.unLockLevels.gold is -10"},
      {tools, "requestUseAutoTag.number is -1"},
      {vip, "requestVipInfo.price is -0.5"},
      {vipGold, "requestVipInfo.parameter is -1000"},
  };
  for (const auto& [reply, wrong] : cases) EXPECT_EQ(OutOfRange(reply), wrong) << reply.ShortDebugString();
}

TEST(Frames, SurviveBeingSplitAtAnyByte) {
  const std::string stream = Hex("00 00 00 02 61 62 00 00 00 00 00 00 00 01 63");
  for (size_t split = 0; split <= stream.size(); ++split) {
    FrameReader reader;
    std::vector<std::string> bodies;
    for (const std::string& piece : {stream.substr(0, split), stream.substr(split)}) {
      reader.Append(piece);
      while (auto body = reader.Next()) bodies.push_back(*body);
    }
    EXPECT_THAT(bodies, testing::ElementsAre("ab", "c")) << split;
  }
}

TEST(Frames, NothingIsReadAfterABadLength) {
  for (const char* length : {"FF FF FF FF", "00 40 00 01"}) {
    FrameReader reader;
    reader.Append(Hex(length) + Hex("00 00 00 01 63"));
    EXPECT_FALSE(reader.Next());
    EXPECT_TRUE(reader.IsBroken());
  }
}

TEST(Base64, IsPaddedAndStrict) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {Hex("00 FB FF 00"), "APv/AA=="}};
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(EncodeBase64(bytes), text);
    EXPECT_EQ(DecodeBase64(text + "\r\n"), bytes);
  }
  for (const char* text : {"Zg", "Z===", "Zg==Zg==", "Zm9-", "===="})
    EXPECT_FALSE(DecodeBase64(text)) << text;
}

}  // namespace
}  // namespace protocol
