// The countries: their pictures, the player's record in each, and lighting one up.
#include "server/game/level_book.h"
#include "server/game/rules.h"

namespace server {
namespace {

// Any other text leaves the light as it is; nothing here puts one out.
constexpr std::string_view kLightOn = "enable";

/// Every country is open from the start, as it is in the client.
void List(Call& call) {
  const int64_t player = call.player().Id();
  auto& reply = *call.reply.mutable_requestunlockcountrylist();
  for (const Country& country : call.tables().countries) {
    pb::CountryStatus& entry = *reply.add_countrylist();
    entry.set_countryid(country.id);
    // Empty if the player has chosen no picture for this country.
    entry.set_countrypicture(call.db.Text(
        "SELECT picture FROM country_pictures WHERE player = ? AND country = ?", {player, country.id}));
  }
}

void Info(Call& call) {
  const int id = call.request.requestcountryinfo().countryid();
  const Player player = call.player();
  // Built before the reply is filled, so that an unknown country is refused at once.
  const LevelBook book(call, id);
  auto& reply = *call.reply.mutable_requestcountryinfo();
  pb::UserCountryRecord& record = *reply.mutable_record();
  // Adds up the time of lost plays as well as won ones, unlike the stars and pictures below, which
  // come from the book.
  record.set_playtime(
      call.db.Number("SELECT SUM(play_time) FROM plays WHERE player = ? AND country = ?", {player.Id(), id}));
  record.set_starnumber(book.Stars());
  record.set_mapnumber(book.CountSolved(Level::Kind::Normal));
  reply.set_islight(player.Has(mark::kCountryLit, id));
  // Reads back the islight set just above, so the order of these two matters. A country that is
  // lit already cannot be lit again.
  reply.set_iscanlight(!reply.islight() && book.HasEveryPicture());
  for (const Souvenir& souvenir : call.tables().souvenirs) {
    // A player's souvenirs are marked by id alone, so the table has to say which of them belong to
    // this country.
    if (souvenir.country == id && player.Has(mark::kSouvenirOwned, souvenir.id))
      reply.add_souvenirids(souvenir.id);
  }
}

void Change(Call& call) {
  const auto& change = call.request.reportresetcountryinfo();
  // Built even if only the picture changes, since it is also the check that the country exists.
  const LevelBook book(call, change.countryid());
  // The picture and the light are independent, and a request may carry either or both. If the
  // light is refused, a picture stored by the same request is rolled back with it.
  if (!change.picture().empty()) {
    // Owning the picture is not enough: it must also be one of this country's.
    Require(OwnedGood(call, change.picture(), Good::Type::Picture).country == change.countryid(),
            pb::ERROR_PARAM_ERROR);
    call.db.Change("REPLACE INTO country_pictures VALUES (?, ?, ?)",
                   {call.player().Id(), change.countryid(), change.picture()});
  }
  if (change.switchlight() == kLightOn) {
    // Checked here again, although Info has told the client whether it may light the country.
    Require(book.HasEveryPicture(), pb::ERROR_ENABLE_PELMORA_NUM_NO);
    call.player().Mark(mark::kCountryLit, change.countryid());
  }
}

void Buy(Call& call) {
  Player player = call.player();
  const Country& country = call.CountryById(call.request.requestunlockcountryinfo().countryid());
  // Marked before paying, so that a repeated request is refused as already bought and costs
  // nothing. If the gold then falls short, the refusal rolls the mark back.
  Require(player.Mark(mark::kCountryBought, country.id), pb::ERROR_ALREADY_BUY);
  // The player must keep something: a price of 500 needs at least 501 gold.
  player.ChargeBeyond(country.price);
}

}  // namespace

Routes CountryRoutes() {
  return {{pb::REQUEST_UNLOCK_COUNTRY_LIST_C2S, List, pb::REQUEST_UNLOCK_COUNTRY_LIST_S2C},
          {pb::REQUEST_COUNTRY_INFO_C2S, Info, pb::REQUEST_COUNTRY_INFO_S2C},
          {pb::REPORT_RESET_COUNTRY_INFO_C2S, Change},
          {pb::REQUEST_UNLOCK_COUNTRY_INFO_C2S, Buy}};
}

}  // namespace server
