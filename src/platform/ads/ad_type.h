// The kinds of advert that the game asks for.
#pragma once

#include <cstdint>

enum class AdType : uint8_t { Splash, Banner, RewardedViewo };

/// The dispatch goes by `protocol::PlatformType`, not by this.
enum class AdvertisementEnum : uint8_t { NORMAL, BAIDU, TENCENT, PANGOLIN };
