/*
 * Looks the key up in the main bundle on every call, keeping no texts or language choice of its
 * own.
 */
#include "shell/AppKelvorOxloLocalizeUtil.h"

#include "platform/foundation/Bundle.h"

namespace {

const QString kCalculatorTable = QStringLiteral("CalculatorLocalize");

} // namespace

QString AppKelvorOxloLocalizeUtil::localizedStringForKey(const QString& key,
                                                         const QString& defaultValue) {
    return platform::Bundle::main().localizedString(key, defaultValue, kCalculatorTable);
}
