// The footprints: a page for each country, with the player's record there, its map and its souvenirs.
#pragma once

#include <vector>

#include "account/records/country_data.h"
#include "framework/node.h"

class SouvenirItem;
class TrackPanel;

class TrackNode : public Node {
 public:
  void Init() override;
  void Open() override;

  /// Asks for the player's record in `curCountry`.
  void RequestTrack();
  /// Tells the player, and the log, that a request of this screen came to nothing.
  void ReportFailure(const char* logLine) const;

  /// Of the page in view.
  CountryEnum curCountry = CountryEnum::MOXIGE;
  /// The bar above the pages.
  Ref<SceneObject> top;

 private:
  void ShowCountry(CountryEnum country);

  Ref<SceneObject> btn_switchCountry_, switchPnlMask_, tabsPanel_;
  /// Both in the order of their tables.
  std::vector<Ref<TrackPanel>> panels_;
  std::vector<Ref<SouvenirItem>> items_;

  TEMPLATE_FIELDS(TrackNode, Node, top, btn_switchCountry_, switchPnlMask_, tabsPanel_)
};

/// Marks a country's entry in the switcher.
class TrackCountryItem : public Component {
  TEMPLATE_FIELDS(TrackCountryItem, Component)
};
