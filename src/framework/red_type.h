// The things that a red dot can stand for. The names are also their keys in the settings store.
#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

// clang-format off
BOOST_DEFINE_FIXED_ENUM_CLASS(RedType, uint8_t,
    UnLockCountry_MOXIGE, UnLockCountry_AIJI, UnLockCountry_YINDU, UnLockCountry_XILA,
    UnLockLevel_MOXIGE, UnLockLevel_AIJI, UnLockLevel_YINDU, UnLockLevel_XILA,
    UnLockHandBook_MOXIGE, UnLockHandBook_AIJI, UnLockHandBook_YINDU, UnLockHandBook_XILA,
    UnLockSouever_MOXIGE, UnLockSouever_AIJI, UnLockSouever_YINDU, UnLockSouever_XILA,
    Menu, Menu_Sign, Menu_Track, Menu_Achievement, Menu_Shop, Menu_WordRank, Track)
// clang-format on

/// One country's badges.
struct RedData {
  RedType UnLockCountry, UnLockLevel, UnLockHandbook, UnLockSouever;
};
