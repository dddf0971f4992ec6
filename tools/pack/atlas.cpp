/*
 * Turns TopoJSON into one SVG string. AtlasSvg parses the text and has DecodeArcs turn the stored
 * steps into absolute longitudes and latitudes once for the whole file; each country whose name
 * matches then becomes one path element, its rings strung together from those arcs by RingPath.
 * Projection happens only as points are printed, so the decoded arcs stay in degrees.
 */
#include "pack/atlas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace pack {
namespace {

using nlohmann::json;

struct Place {
  double longitude;
  double latitude;
};
using Arc = std::vector<Place>;

/// An arc is stored as steps on a grid.
std::vector<Arc> DecodeArcs(const json& topology) {
  const std::vector<double> scale = topology.at("transform").at("scale");
  const std::vector<double> origin = topology.at("transform").at("translate");
  std::vector<Arc> arcs;
  for (const json& steps : topology.at("arcs")) {
    Arc& arc = arcs.emplace_back();
    // The position starts afresh for each arc and sums its steps: with scale 0.5 and origin -180,
    // steps 10 and 4 give -175, then -173.
    Place place{origin.at(0), origin.at(1)};
    for (const json& step : steps) {
      place.longitude += step.at(0).get<double>() * scale.at(0);
      place.latitude += step.at(1).get<double>() * scale.at(1);
      arc.push_back(place);
    }
  }
  return arcs;
}

// Result is in degree-like units, negated because SVG's y grows downwards. The clamp keeps the
// poles finite: latitude 85 gives about -179.4, just inside the 360-unit picture.
double MercatorY(double latitude) {
  constexpr double kRadians = std::numbers::pi / 180;
  constexpr double kEdge = 85;
  return -std::asinh(std::tan(std::clamp(latitude, -kEdge, kEdge) * kRadians)) / kRadians;
}

/// A ring lists arcs by index; the complement of an index walks that arc backwards.
std::string RingPath(const json& ring, const std::vector<Arc>& arcs) {
  std::string path;
  double x = 0;
  for (const int index : ring) {
    // A copy, so that reversing it leaves the shared arc intact for the neighbouring country.
    // Index -3 means arc 2, backwards.
    Arc arc = arcs.at(index < 0 ? ~index : index);
    if (index < 0) std::ranges::reverse(arc);
    for (const Place& place : arc) {
      // Adds the shortest turn from the previous point: from 179 to -179 is +2, so x becomes 181.
      // x carries over from arc to arc to keep the ring unbroken.
      x += std::remainder(place.longitude - x, 360);  // goes on past the date line rather than across the map
      path += fmt::format("{}{:.2f} {:.2f}", path.empty() ? 'M' : 'L', x, MercatorY(place.latitude));
    }
  }
  return path + 'Z';
}

}  // namespace

std::string AtlasSvg(const std::string& topoJson, std::string_view country) {
  const json topology = json::parse(topoJson);
  const std::vector<Arc> arcs = DecodeArcs(topology);
  std::string paths;
  for (const json& shape : topology.at("objects").at("countries").at("geometries")) {
    if (country != "all" && shape.at("properties").value("name", "") != country) continue;
    // A Polygon holds a list of rings, a MultiPolygon a list of such lists; wrapping the former
    // lets one loop serve both.
    const json polygons = shape.at("type") == "Polygon" ? json::array({shape.at("arcs")}) : shape.at("arcs");
    paths += "<path d=\"";
    for (const json& polygon : polygons) {
      for (const json& ring : polygon) paths += RingPath(ring, arcs);
    }
    paths += "\"/>";
  }
  if (paths.empty()) throw std::runtime_error(fmt::format("the atlas has no country {}", country));
  return fmt::format(R"(<svg viewBox="-180 -180 360 360">{}</svg>)", paths);
}

}  // namespace pack
