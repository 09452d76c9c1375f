/*
 * Looks up texts in two strings files, whose paths are worked out at the first lookup and then
 * reused. choose() settles on a language folder of the named bundle, or on a wider bundle when
 * that fails, and text() consults its table before the main bundle's. systemText stands apart: it
 * keeps no state and asks the main bundle directly.
 */
#include "platform/foundation/LocalizedTexts.h"

#include "platform/foundation/Environment.h"

#include <QLoggingCategory>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcLocalize, "parlune.localize")

const QString kFallbackLanguage = QStringLiteral("en");

// The first preferred language as language-script ("zh-Hans") or language alone ("pt").
QString preferredLanguage() {
    const QStringList languages = Environment::preferredLanguages();
    if (languages.isEmpty()) {
        qCInfo(lcLocalize).noquote() << "no preferred language; texts in" << kFallbackLanguage;
        return kFallbackLanguage;
    }
    // The country is dropped, because folders are matched by language and script: "pt-BR" gives
    // "pt", "zh-Hans-CN" gives "zh-Hans".
    const LocaleComponents c = Environment::components(languages.first());
    return c.script.isEmpty() ? c.language : c.language + u'-' + c.script;
}

} // namespace

QString LocalizedTexts::text(const QString& key, const QString& defaultValue) {
    if (!tables_) {
        const QString table = QStringLiteral("Localizable");
        const QString type = QStringLiteral("strings");
        tables_ = Tables{choose().pathForResource(table, type),
                         Bundle::main().pathForResource(table, type)};
    }
    // The text found here becomes the default for the main bundle's lookup, which is how a main
    // bundle entry wins and the caller's default comes last.
    const QString text = Bundle::stringInTable(tables_->chosen, key, defaultValue);
    return Bundle::stringInTable(tables_->main, key, text);
}

QString systemText(const char* key) {
    const QString text = QString::fromUtf8(key);
    return Bundle::main().localizedString(text, text, QStringLiteral("System"));
}

Bundle LocalizedTexts::choose() const {
    const Bundle main = Bundle::main();
    const std::optional<Bundle> bundle =
        Bundle::atPath(main.pathForResource(bundleName_, QStringLiteral("bundle")));
    if (!bundle) {
        qCWarning(lcLocalize).noquote() << "no" << bundleName_ << "bundle in" << main.path()
                                        << "- texts come from the main bundle";
        return main;
    }
    const QStringList localizations = bundle->localizations();
    QString language = preferredLanguage();
    // Second try without the script: "zh-Hans" becomes "zh". A language that has no script stays
    // as it is and fails the next test too.
    if (!localizations.contains(language))
        language = language.section(u'-', 0, 0);
    if (!localizations.contains(language)) {
        qCInfo(lcLocalize).noquote() << "no" << bundleName_ << "texts for" << language
                                     << "- the bundle picks its own language";
        return *bundle;
    }
    const std::optional<Bundle> folder =
        Bundle::atPath(bundle->pathForResource(language, QStringLiteral("lproj")));
    return folder ? *folder : main;
}

} // namespace platform
