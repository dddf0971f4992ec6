// The packer's steps, one file each in steps/. packer.cpp puts them in order.
#pragma once

#include "pack/packer.h"

namespace pack {

/// content/text/ into `Job::texts`.
void ReadTexts(Job& job);

/// content/art/ into sprite bundles.
void PackArt(Job& job);

/// content/levels/ into maps, pictures, texts, and the tables of countries, areas and levels.
void PackLevels(Job& job);

/// content/audio/ into clips.
void PackAudio(Job& job);

/// content/tables/, checked against the texts, sprites and clips.
void PackTables(Job& job);

/// `Job::texts` into LanguageConfig.
void PackLanguageTable(Job& job);

/// The font bundles, with every character of `Job::texts`.
void PackFonts(Job& job);

/// The hot fix that the options name, signed, into its bundle.
void PackHotFix(Job& job);

/// content/templates/ into template bundles. It checks every name in them, so it runs last.
void PackTemplates(Job& job);

}  // namespace pack
