#pragma once

// Notifications the ad network controllers post (object none) and the configuration observes.
inline constexpr char kNotificationAdvertiseInterstitialDidDismiss[] =
    "keyNotificationAdvertiseInterstitialDidDismiss";
inline constexpr char kNotificationAppOpenAdsDidDismiss[] = "keyNotificationAppOpenAdsDidDismiss";
inline constexpr char kGoogleInterstitialWillDismissNotification[] =
    "keyGoogleInterstitialWillDismissNotification";
inline constexpr char kNotificationAdvertisingModuleErrorDetected[] =
    "keyNotificationAdvertisingModuleErrorDetected";
