#pragma once

#include "platform/foundation/Bundle.h"

#include <QString>

#include <optional>

namespace platform {

// The texts of one resource bundle ("Localize.bundle", "Plaudo.bundle"...) in the language the
// user prefers first: its language-script form ("zh-Hans") when the bundle has that folder, else
// its language alone. The main bundle's own strings override any of them. The language folder,
// and with it the tables a text comes from, are chosen at the first lookup and kept until
// `reset`; a table is read again only when its file changed. Main thread only.
class LocalizedTexts {
public:
    explicit LocalizedTexts(QString bundleName) : bundleName_(std::move(bundleName)) {}

    QString text(const QString& key, const QString& defaultValue);
    // The next lookup chooses again from the preferred languages and resources of that moment.
    void reset() { tables_.reset(); }

private:
    // The strings files a text is looked up in: the chosen folder's, then the main bundle's,
    // which overrides it; an empty path where there is none.
    struct Tables {
        QString chosen;
        QString main;
    };

    Bundle choose() const;

    QString bundleName_;
    std::optional<Tables> tables_;
};

// A text the platform itself shows or names (back and close buttons, system prompts): the main
// bundle's "System" table in the preferred language, as a phone's own texts follow the
// person's language; the key itself where the table has none.
QString systemText(const char* key);

} // namespace platform
