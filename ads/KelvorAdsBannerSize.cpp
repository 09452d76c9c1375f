/*
 * Turns a width into a banner size: 800 on a phone gives height 125, hence 384 x 60.
 */
#include "ads/KelvorAdsBannerSize.h"

QSizeF KelvorAdsBannerSize::sizeForWidth(double width, bool pad) {
    const double height = width / kAspectRatio;
    const QSizeF cap = pad ? kTabletCap : kPhoneCap;
    if (height > cap.height())
        return cap;
    return {width, height};
}
