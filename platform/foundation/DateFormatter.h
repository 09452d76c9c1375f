#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace platform {

// Dates to text and back with ICU-style patterns ("yyyy-MM-dd HH:mm:ss", "EEE d MMM",
// "HH:mm:ss.SS"), in a locale and a time zone (by default those of the environment).
// Formatting knows the ICU fields y M L d D E a h H k K m s S z Z and quoted text;
// other letters are dropped with a log line. Parsing takes the fields y M L d E a h H m s S
// and answers an invalid date when the text does not match the whole pattern.
class DateFormatter {
public:
    // The locale's own date and time layouts, as ICU (the Unicode locale data) gives them.
    enum class Style { None, Short, Medium, Long, Full };

    // The date in the environment's locale and time zone with the locale's layouts for the
    // two styles ("12/16/26, 9:41 AM" in en_US with both Short); empty when both are None
    // or the date is invalid.
    static QString localizedString(const QDateTime& date, Style dateStyle, Style timeStyle);

    DateFormatter();
    explicit DateFormatter(const QString& pattern);

    QString dateFormat() const { return pattern_; }

    QString localeIdentifier() const { return localeIdentifier_; }
    // "en_US", "zh-Hans_CN"; an unknown identifier falls back to the environment's locale.
    void setLocaleIdentifier(const QString& identifier);

    QTimeZone timeZone() const { return zone_; }
    // An invalid zone falls back to the environment's.
    void setTimeZone(const QTimeZone& zone);

    QString string(const QDateTime& date) const;
    QDateTime date(const QString& text) const;

private:
    QString pattern_;
    QString localeIdentifier_;
    QLocale locale_;
    QTimeZone zone_;
};

} // namespace platform
