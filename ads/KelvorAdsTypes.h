#pragma once

#include "platform/foundation/Error.h"

#include <QtGlobal>

#include <functional>
#include <optional>

class QWidget;

// Which strategy serves ads. Values outside the named ones are kept as they are and served
// like Admob only.
using AdsStrategyType = qint64;
inline constexpr AdsStrategyType AdsStrategyTypePureAdmob = 0;
inline constexpr AdsStrategyType AdsStrategyTypePureTencent = 1;
inline constexpr AdsStrategyType AdsStrategyTypePureBytedance = 2;
inline constexpr AdsStrategyType AdsStrategyTypeInTurnAdmobTencent = 3;
inline constexpr AdsStrategyType AdsStrategyTypeInTurnAdmobBytedance = 4;
inline constexpr AdsStrategyType AdsStrategyTypeInTurnAdmobTxBd = 5;

// One ad network inside the rotation strategies.
using AdNetworkType = qint64;
inline constexpr AdNetworkType AdNetworkTypeNone = 0;
inline constexpr AdNetworkType AdNetworkTypeAdmob = 1;
inline constexpr AdNetworkType AdNetworkTypeTencent = 2;
inline constexpr AdNetworkType AdNetworkTypeBytedance = 3;

// Outcome of one ad load, called once per request: success without an error; failure with
// the ad client's error; or failure without an error when the load was not attempted at all
// (ads off, offline, click limit, client not started, no ad id). Only failures that carry an
// error are worth retrying.
using AdLoadCompletion = std::function<void(bool success, const std::optional<platform::Error>&)>;

// Receives the banner container to place, or none when no banner can be had now.
using BannerCompletion = std::function<void(QWidget* bannerView)>;

// 32-bit random draws behind the ads' random choices (ad ids, the first banner network).
using AdsRandomSource = std::function<quint32()>;
quint32 adsRandom32();
// An empty source restores the system's random numbers.
void setAdsRandomSource(AdsRandomSource source);
