/*
 * Builds the small tables that the rules are tried against, runs a server on them and carries
 * requests to it over HTTP and raw sockets. The fixture writes the tables, starts the server and
 * then logs in, in that order, as each step needs the one before. A request written as text
 * becomes an envelope, `Post` packs it into a form, and `Ask` unpacks the reply, on which `Try`,
 * `Login` and `Win` build. The token is shared by them: `Login` replaces it, and `Restart` leaves
 * it alone.
 */
#include "server/server_test.h"

#include <fstream>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fmt/format.h>
#include <google/protobuf/text_format.h>
#include <unistd.h>
#include <zip.h>

#include "protocol/base64.h"
#include "protocol/protobuf_serilizer.h"

namespace server {
namespace {

constexpr char kPackaged[] = "assets/AssetBundle/Android";

// The rows are JSON already and are only joined: no rows give `[]`.
std::string Array(const std::vector<std::string>& rows) { return fmt::format("[{}]", fmt::join(rows, ",")); }

/// Mexico has 17 levels, so two areas: 1001 is a tutorial, 1003 special and behind a video, 1004 for VIP
/// only. Egypt has one level.
std::string LevelTable() {
  std::vector<std::string> rows;
  // The last turn, 1018, stands for level 2001, so one loop makes the 17 levels of country 1 and
  // the single one of country 2.
  for (int id = 1001; id <= 1018; ++id) {
    const int level = id == 1018 ? 2001 : id;
    // 2 for the tutorial, 1 for the special level, where the comparison itself gives the 1, and 0
    // for the rest.
    const int kind = id == 1001 ? 2 : id == 1003;
    rows.push_back(fmt::format(
        R"({{"CountryId":{},"LevelId":{},"IsSpecial":{},"AdvType":{:d},"IsVip":{:d},"IsUnlock":0,)"
        R"("OneStarGold":10,"TwoStarGold":20,"ThreeStarGold":"30","RewardedGold":{}}})",
        level / 1000, level, kind, id == 1003, id == 1004, kind == 0 ? "null" : R"("70,5")"));
  }
  return Array(rows);
}

std::string StoreTable() {
  // A row may stop early, and the members left out are 0. `{12, 1, 3, 0, 0, 2}` thus has no price,
  // needs 2 and is not owned.
  struct Row {
    int id, type, way, price, amount, needed, owned;
  };
  std::vector<std::string> rows;
  // The first row has to name its type, since the type of the list cannot be deduced from bare
  // braces.
  for (const Row row : {Row{11, 1, 1, 100},
                        {12, 1, 3, 0, 0, 2},
                        {21, 2, 2, 0, 0, 2},
                        {31, 3, 1, 0, 0, 0, 1},
                        {32, 3, 1, 500},
                        {61, 6, 4, 6, 600},
                        {8002, 8, 1, 20, 5}}) {
    rows.push_back(fmt::format(R"({{"Id":"{}","SaleTypeId":{},"SaleObtainType":{},"NeedGold":{},"UseNum":{},)"
                               R"("ShareNum":{},"SaleState":{},"SalePicAffCountry":1}})",
                               row.id, row.type, row.way, row.price, row.amount, row.needed, row.owned));
  }
  return Array(rows);
}

// The form libcurl asks for. The size it passes second is always 1, so `count` is the number of
// bytes, and returning any other number would abort the transfer.
size_t Append(char* bytes, size_t, size_t count, void* text) {
  static_cast<std::string*>(text)->append(bytes, count);
  return count;
}

}  // namespace

HttpResult Http(const char* method, const std::string& url, const std::string& body,
                const std::string& range) {
  HttpResult result;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // An empty proxy keeps libcurl from taking one from the environment, which could not reach this
  // loopback server.
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  // Without this libcurl would resolve `/../` itself, and the server would never see such a path.
  curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
  // libcurl keeps the pointer and does not copy, so `body` must last until the transfer is done.
  // It also measures the text up to the first zero byte.
  if (!body.empty()) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  if (!range.empty()) curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
  // With no header function set, libcurl hands the headers to `Append` too, with this as their
  // target.
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.headers);
  // A reply that is cut short makes this false, while the status, the headers and the part of the
  // body that came are kept.
  result.complete = curl_easy_perform(curl) == CURLE_OK;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  curl_easy_cleanup(curl);
  return result;
}

pb::Msg_C2S Envelope(pb::ProtoId id, const std::string& body, const std::string& token) {
  pb::Msg_C2S request;
  google::protobuf::TextFormat::Parser parser;
  // Tests send requests that lack required members on purpose, and the parser would refuse them
  // otherwise.
  parser.AllowPartialMessage(true);
  EXPECT_TRUE(parser.ParseFromString(body, &request)) << body;
  // These are set after the parsing because that clears the message first.
  request.set_protoid(id);
  request.set_token(token);
  request.set_version("1.0.0");
  return request;
}

SocketClient::SocketClient(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
  // A receive that gets nothing for this long fails, so a silent server fails a test instead of
  // hanging it.
  constexpr timeval kPatience{.tv_sec = 10};
  ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &kPatience, sizeof kPatience);
  const sockaddr_in address{
      .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  EXPECT_EQ(::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
}

SocketClient::~SocketClient() { ::close(socket_); }

void SocketClient::Send(std::string_view bytes) {
  // A send to a closed connection would raise SIGPIPE and end the whole test program. With the
  // flag it only returns an error, which fails the expectation.
  EXPECT_EQ(::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL), std::ssize(bytes));
}

std::optional<pb::Msg_S2C> SocketClient::Receive() {
  while (true) {
    // One read may bring several frames, so those already here are given out before the socket is
    // asked for more.
    if (const auto body = frames_.Next()) {
      auto message = pb::ProtobufSerilizer::DeSerialize<pb::Msg_S2C>(*body);
      if (!message) throw std::runtime_error("the server sent a frame that does not decode");
      return message;
    }
    const ssize_t count = ::recv(socket_, chunk_.data(), chunk_.size(), 0);
    if (count <= 0) return std::nullopt;
    frames_.Append({chunk_.data(), static_cast<size_t>(count)});
  }
}

std::optional<std::string> SocketClient::ReceiveToEnd() {
  std::string bytes;
  while (true) {
    const ssize_t count = ::recv(socket_, chunk_.data(), chunk_.size(), 0);
    if (count == 0) return bytes;
    // A server that closes with input still unread resets the connection, and that is an end as
    // well. Running out of time is not, and gives nothing.
    if (count < 0) return errno == ECONNRESET ? std::optional(bytes) : std::nullopt;
    bytes.append(chunk_.data(), count);
  }
}

ServerTest::ServerTest() {
  WriteTable(kPackaged, "countryconfig", R"([{"CountryId":1,"GoldNeeds":0},{"CountryId":2,"GoldNeeds":60}])");
  WriteTable(kPackaged, "blockgold", R"([{"CountryId":1,"BlockId":1,"GoldConsume":0},
      {"CountryId":1,"BlockId":2,"GoldConsume":300}, {"CountryId":1,"BlockId":3,"GoldConsume":1},
      {"CountryId":2,"BlockId":1,"GoldConsume":0}])");
  WriteTable(kPackaged, "countrylevelconfig", LevelTable());
  WriteTable(kPackaged, "storeconfig", StoreTable());
  WriteTable(kPackaged, "souvenirconfig", R"([{"Id":"71","CountryId":1}])");
  WriteTable(kPackaged, "achievementconfig", R"([
      {"TaskId":"90","TaskAFF":0,"Counts":"tutorials","TaskPorgressMax":1,"RewrdedType":1,"Rewarded":"25"},
      {"TaskId":"91","TaskAFF":1,"Counts":"stars","TaskPorgressMax":3,"RewrdedType":0,"Rewarded":"71"},
      {"TaskId":"92","TaskAFF":0,"Counts":"pictures","TaskPorgressMax":99,"RewrdedType":1,"Rewarded":"1"},
      {"TaskId":"93","TaskAFF":0,"Counts":"perfect","TaskPorgressMax":99,"RewrdedType":1,"Rewarded":"1"},
      {"TaskId":"94","TaskAFF":0,"Counts":"specials","TaskPorgressMax":99,"RewrdedType":1,"Rewarded":"1"},
      {"TaskId":"95","TaskAFF":1,"Counts":"wins","TaskPorgressMax":99,"RewrdedType":1,"Rewarded":"1"},
      {"TaskId":"96","TaskAFF":0,"Counts":"days","TaskPorgressMax":99,"RewrdedType":1,"Rewarded":"1"}])");
  // The tables must be on disk before the server starts on them.
  Restart();
  Login("machineCode: 'this-device'");
}

void ServerTest::Restart() {
  using namespace std::chrono;
  // `emplace` destroys the old server before it makes the new one, so two never share the data
  // folder. What the old one stored there is found again.
  server.emplace(Options{.dataDir = folder.path() / "data", .assetsDir = folder.path() / "assets"});
  server->SetDate(2026y / February / 27);
}

void ServerTest::WriteFile(const std::string& name, const std::string& text) {
  std::filesystem::create_directories((folder.path() / name).parent_path());
  // The stream is a temporary, so the file is closed and complete when the statement ends.
  std::ofstream(folder.path() / name) << text;
}

void ServerTest::WriteTable(const std::string& bundles, const std::string& name, const std::string& json) {
  const auto file = folder.path() / bundles / "commonresources/config" / name;
  std::filesystem::create_directories(file.parent_path());
  zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
  // The archive only points at `json` here. The bytes are read when it is closed below, so the
  // text must live until then.
  zip_file_add(zip, (name + ".json").c_str(), zip_source_buffer(zip, json.data(), json.size(), 0), 0);
  ASSERT_EQ(zip_close(zip), 0);
}

HttpResult ServerTest::Post(const pb::Msg_C2S& request) {
  const std::string text = pb::EncodeBase64(pb::BuildPackage(request, false));
  // Base64 has `+`, `/` and `=`, which a form would read as something else, so the text is
  // escaped.
  const std::unique_ptr<char, void (*)(void*)> escaped(curl_easy_escape(nullptr, text.c_str(), 0), curl_free);
  return Http("POST", server->Url() + "/gate/app/post417", std::string("data=") + escaped.get());
}

pb::Msg_S2C ServerTest::Ask(pb::ProtoId id, const std::string& body) {
  std::string text = Post(Envelope(id, body, token)).body;
  // The reply is a quoted string. Base64 has no quotes of its own, so removing them leaves just
  // the text to decode.
  std::erase(text, '"');
  return pb::ProtobufSerilizer::DeSerialize<pb::Msg_S2C>(pb::DecodeBase64(text).value()).value();
}

int ServerTest::Try(pb::ProtoId id, const std::string& body) {
  const pb::Msg_S2C reply = Ask(id, body);
  // A reply with a body of its own means success. A common result may be either, and must name the
  // request that it answers.
  if (!reply.has_commonresult()) return kAccepted;
  EXPECT_EQ(reply.commonresult().protoid(), id);
  return reply.commonresult().success() ? kAccepted : reply.commonresult().errorcode();
}

pb::RequestLogin_S2C ServerTest::Login(const std::string& members) {
  // This request still carries the token from before, which is empty for the first login.
  const pb::Msg_S2C reply = Ask(pb::REQUEST_LOGIN_C2S, "requestLogin {" + members + "}");
  EXPECT_TRUE(reply.has_requestlogin()) << reply.ShortDebugString();
  token = reply.requestlogin().token();
  return reply.requestlogin();
}

std::string ServerTest::PhoneCode(const std::string& phone) {
  EXPECT_EQ(Try(pb::REQUEST_PHONE_CODE_C2S, "requestPhoneCode { phoneNum: '" + phone + "' }"), kAccepted);
  return server->LastPhoneCode();
}

int ServerTest::Win(int level, int stars) {
  const pb::Msg_S2C start =
      Ask(pb::REQUEST_START_GAME_C2S,
          fmt::format("requestStartGame {{ countryId: {} gameLevel: {} }}", level / 1000, level));
  // A refused start has no record, so its number reads as 0 and the settlement fails as well. The
  // message therefore shows the reply to the start.
  const pb::Msg_S2C settle =
      Ask(pb::REPORT_GAME_SETTLE_C2S,
          fmt::format("reportGameSettle {{ recordId: {} playTime: 40 star: {} success: true }}",
                      start.requeststartgame().recordid(), stars));
  EXPECT_TRUE(settle.has_reportgamesettle()) << level << ": " << start.ShortDebugString();
  return settle.reportgamesettle().gold();
}

}  // namespace server
