#pragma once

#include <QString>

// Every user-visible text is looked up here by key. The texts come from the "Localize" bundle
// in the language the user prefers; the main bundle's own strings override any of them.
class KelvorOxloLocalizeUtil {
public:
    static QString localizedStringForKey(const QString& key, const QString& defaultValue);
    // For texts whose key is also their default.
    static QString localizedStringForKey(const QString& key) {
        return localizedStringForKey(key, key);
    }

    // The bundle is chosen at the first lookup and kept; this forgets it, so that the next
    // lookup chooses again from the preferred languages and resources of that moment.
    static void resetLocalizeBundle();
};
