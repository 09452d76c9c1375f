#include "shell/KelvorOxloLocalizeUtil.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"

#include <QLoggingCategory>

#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcLocalize, "parlune.localize")

const QString kLocalizeBundle = QStringLiteral("Localize");
const QString kFallbackLanguage = QStringLiteral("en");

std::optional<platform::Bundle>& cachedBundle() {
    static std::optional<platform::Bundle> bundle;
    return bundle;
}

// The first preferred language as language-script ("zh-Hans") or language alone ("pt").
QString preferredLanguage() {
    const QStringList languages = platform::Environment::preferredLanguages();
    if (languages.isEmpty()) {
        qCInfo(lcLocalize).noquote() << "no preferred language; texts in" << kFallbackLanguage;
        return kFallbackLanguage;
    }
    const platform::LocaleComponents c = platform::Environment::components(languages.first());
    return c.script.isEmpty() ? c.language : c.language + u'-' + c.script;
}

platform::Bundle chooseBundle() {
    const platform::Bundle main = platform::Bundle::main();
    const std::optional<platform::Bundle> localize =
        platform::Bundle::atPath(main.pathForResource(kLocalizeBundle, QStringLiteral("bundle")));
    if (!localize) {
        qCWarning(lcLocalize).noquote() << "no" << kLocalizeBundle << "bundle in" << main.path()
                                        << "- texts come from the main bundle";
        return main;
    }
    const QStringList localizations = localize->localizations();
    QString language = preferredLanguage();
    if (!localizations.contains(language))
        language = language.section(u'-', 0, 0);
    if (!localizations.contains(language)) {
        qCInfo(lcLocalize).noquote() << "no" << kLocalizeBundle << "texts for" << language
                                     << "- the bundle picks its own language";
        return *localize;
    }
    const std::optional<platform::Bundle> folder =
        platform::Bundle::atPath(localize->pathForResource(language, QStringLiteral("lproj")));
    return folder ? *folder : main;
}

} // namespace

QString KelvorOxloLocalizeUtil::localizedStringForKey(const QString& key,
                                                      const QString& defaultValue) {
    std::optional<platform::Bundle>& bundle = cachedBundle();
    if (!bundle)
        bundle = chooseBundle();
    const QString text = bundle->localizedString(key, defaultValue);
    return platform::Bundle::main().localizedString(key, text);
}

void KelvorOxloLocalizeUtil::resetLocalizeBundle() {
    cachedBundle().reset();
}
