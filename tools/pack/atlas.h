// Countries' outlines as SVG, from the TopoJSON of the world-atlas package.
#pragma once

#include <string>
#include <string_view>

namespace pack {

/// `country` is an English name, or "all". The picture is a Mercator world of 360 by 360 units, so that
/// placed at (-180, -180) its x is the longitude. Fill and stroke are inherited. Throws for an unknown name.
std::string AtlasSvg(const std::string& topoJson, std::string_view country);

}  // namespace pack
