/*
 * Reads the text of a literal into a double and moves that value in and out of archives. Setting
 * the text runs the parser at once, so text and value agree until one of them is set on its own.
 */
#include "engine/MSNumber.h"

#include <QVarLengthArray>
#include <charconv>
#include <limits>

void MSNumber::setStringValue(const QString& stringValue) {
    MSElement::setStringValue(stringValue);
    numberValue_ = parseNumber(stringValue);
}

std::shared_ptr<MSElement> MSNumber::copy() const {
    return std::make_shared<MSNumber>(*this);
}

bool MSNumber::setValue(const QVariant& value, const QString& key) {
    if (key == MSElementKey::numberValue) {
        // An invalid variant clears the value and counts as success. A valid one that cannot be
        // read also leaves no value, but returns false.
        if (!value.isValid()) {
            numberValue_.reset();
            return true;
        }
        numberValue_ = unarchiveNumber(value);
        return numberValue_.has_value();
    }
    return MSElement::setValue(value, key);
}

void MSNumber::encodeWithCoder(QVariantMap& coder) const {
    MSElement::encodeWithCoder(coder);
    coder.insert(MSElementKey::numberValue, archiveNumber(numberValue_));
}

void MSNumber::initWithCoder(const QVariantMap& coder) {
    MSElement::initWithCoder(coder);
    numberValue_ = unarchiveNumber(coder.value(MSElementKey::numberValue));
}

double MSNumber::parseNumber(QStringView text) {
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    QVarLengthArray<char, 64> digits;
    bool point = false;
    bool nonZeroBeforePoint = false;
    bool anyDigit = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            nonZeroBeforePoint = nonZeroBeforePoint || (!point && c != u'0');
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            // The first character that does not fit ends the number, so "1.2.3" reads as 1.2 and
            // "5x" as 5.
            break;
        }
        digits.append(char(c));
    }
    if (!anyDigit)
        return 0;
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    Q_UNUSED(end);
    // The conversion reports overflow and underflow alike and leaves value untouched. A non-zero
    // digit before the point means at least 1, so it can only be overflow; otherwise the number
    // was too small and becomes 0.
    if (error == std::errc::result_out_of_range)
        return nonZeroBeforePoint ? std::numeric_limits<double>::infinity() : 0.0;
    return value;
}
