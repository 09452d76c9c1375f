/*
 * Keeps one replaceable random source for the whole process, so that a fixed source makes the ads'
 * choices repeatable.
 */
#include "ads/KelvorAdsTypes.h"

#include <QRandomGenerator>

namespace {

AdsRandomSource& randomSource() {
    static AdsRandomSource source;
    return source;
}

} // namespace

quint32 adsRandom32() {
    if (const AdsRandomSource& source = randomSource())
        return source();
    return QRandomGenerator::global()->generate();
}

void setAdsRandomSource(AdsRandomSource source) {
    randomSource() = std::move(source);
}
