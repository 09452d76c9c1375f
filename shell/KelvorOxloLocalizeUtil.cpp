/*
 * Shares one lazily made set of texts between lookups and the reset, so a reset reaches later
 * lookups throughout the program.
 */
#include "shell/KelvorOxloLocalizeUtil.h"

#include "platform/foundation/LocalizedTexts.h"

namespace {

platform::LocalizedTexts& localizeTexts() {
    static platform::LocalizedTexts texts(QStringLiteral("Localize"));
    return texts;
}

} // namespace

QString KelvorOxloLocalizeUtil::localizedStringForKey(const QString& key,
                                                      const QString& defaultValue) {
    return localizeTexts().text(key, defaultValue);
}

void KelvorOxloLocalizeUtil::resetLocalizeBundle() {
    localizeTexts().reset();
}
