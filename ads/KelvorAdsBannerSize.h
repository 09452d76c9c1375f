#pragma once

#include <QSizeF>

// The banner size the Tencent and Bytedance banners ask for at a width: a 6.4 : 1 strip, capped
// at 576 x 90 on a tablet and at 384 x 60 on a phone.
class KelvorAdsBannerSize {
public:
    KelvorAdsBannerSize() = delete;

    static constexpr double kAspectRatio = 6.4;
    static constexpr QSizeF kTabletCap{576, 90};
    static constexpr QSizeF kPhoneCap{384, 60};

    static QSizeF sizeForWidth(double width, bool pad);
};
