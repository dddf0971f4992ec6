// Brings the assets folder up to date: the bundles, "Bundle.txt" and the channel file.
#pragma once

#include "pack/packer.h"

namespace pack {

/// Writes the bundles that changed, and returns how many. Any other file in the bundle folder is removed.
int WriteOutput(const Bundles& bundles, const Options& options);

}  // namespace pack
