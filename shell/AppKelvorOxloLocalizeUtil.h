#pragma once

#include "shell/KelvorOxloLocalizeUtil.h"

// The sound settings' texts, from the main bundle's "CalculatorLocalize" table.
class AppKelvorOxloLocalizeUtil : public KelvorOxloLocalizeUtil {
public:
    static QString localizedStringForKey(const QString& key, const QString& defaultValue);
};
