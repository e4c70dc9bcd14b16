#pragma once
// The service glue's enumerations: haptic patterns, level states and advertisement kinds.

#include "core/SessionHooks.h"

namespace hc::OrvoGames {

using VibrateTypes = ::hc::VibrateTypes;
using EventTypes = ::hc::EventTypes;
// The game only ever asks for rewarded advertisements; the other kinds are never shown.
enum class AdvertisingTypes { Banner = 0, Interstitial = 1, RewardedAds = 2 };

}  // namespace hc::OrvoGames
