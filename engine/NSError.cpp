/*
 * Builds the engine's error values and reads their parts back. The short errorWithReason forms
 * pass through to the longest one, which gathers reason text, description, element and range in
 * one user info map. The accessors look those entries up under the same keys, so an entry replaced
 * through setInfo changes what they return.
 */
#include "engine/NSError.h"

#include "engine/MSElement.h"

namespace {
const QString unparsableReason = QStringLiteral("无法解析的表达式");
const QString domainFormat = QStringLiteral("%@.%@.%@");
} // namespace

NSError::NSError(QString domain, qint64 code, QVariantMap userInfo)
    : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)) {}

QString NSError::localizedFailureReason() const {
    return userInfo_.value(NSLocalizedFailureReasonErrorKey).toString();
}

QString NSError::localizedDescription() const {
    return userInfo_.value(NSLocalizedDescriptionKey).toString();
}

NSError NSError::errorWithReason(quint32 reason) {
    return errorWithReason(reason, QString());
}

NSError NSError::errorWithReason(quint32 reason, const QString& description) {
    return errorWithReason(reason, description, nullptr);
}

NSError NSError::errorWithReason(quint32 reason, const QString& description,
                                 const std::shared_ptr<MSElement>& element) {
    QVariantMap userInfo;
    userInfo.insert(NSLocalizedFailureReasonErrorKey, errorDescriptionFromReason(reason));
    // Null means no description was given; an empty but non-null text is still stored.
    if (!description.isNull())
        userInfo.insert(NSLocalizedDescriptionKey, description);
    if (!element)
        return NSError(MSExpressionErrorDomain, reason, userInfo);
    userInfo.insert(MSExpressionElementKey, QVariant::fromValue(element));
    // The range covers the element's own text: "sin" with origin index 4 gives {4, 3}. An element
    // without an origin index is placed at 0.
    const NSRange range{element->originIndex().value_or(0), element->stringValue().size()};
    userInfo.insert(MSExpressionRangeKey, QVariant::fromValue(range));
    // The domain names the culprit too, for example "MSExpression.MSValueOperator.+", so code that
    // compares domains must not expect the bare one here.
    const QString domain = stringWithFormat(
        domainFormat, {MSExpressionErrorDomain, element->className(), element->stringValue()});
    return NSError(domain, reason, userInfo);
}

QString NSError::errorDescriptionFromReason(quint32 reason) {
    switch (reason) {
    case MSReasonAmbiguous:
        return QStringLiteral("不明确的含义");
    case MSReasonNotFound:
        return QStringLiteral("未能获取");
    case MSReasonUnsupported:
        return QStringLiteral("不支持");
    case MSReasonUnknownElement:
        return QStringLiteral("未知的元素");
    case MSReasonUnexpectedElement:
        return QStringLiteral("预期外的元素");
    case MSReasonComputeFailed:
        return QStringLiteral("计算发生错误");
    case MSReasonMissingArgument:
        return QStringLiteral("缺少参数");
    default:
        return unparsableReason;
    }
}

QVariant NSError::infoForKey(const QString& key) const {
    return userInfo_.value(key);
}

void NSError::setInfo(const QVariant& value, const QString& key) {
    userInfo_.insert(key, value);
}

std::shared_ptr<MSElement> NSError::errorElement() const {
    // Gives a null pointer when no element was stored.
    return userInfo_.value(MSExpressionElementKey).value<std::shared_ptr<MSElement>>();
}

std::optional<NSRange> NSError::errorRange() const {
    const QVariant range = userInfo_.value(MSExpressionRangeKey);
    // The type check tells a missing range from a real {0, 0}, which a plain conversion would also
    // return.
    if (range.metaType() != QMetaType::fromType<NSRange>())
        return std::nullopt;
    return range.value<NSRange>();
}

QString NSError::stringWithFormat(const QString& format, const QString& argument) {
    return stringWithFormat(format, QStringList{argument});
}

// Searches only the format and moves past each placeholder, so inserted text is not scanned again:
// "%@-%@" with "a%@" and "b" gives "a%@-b".
QString NSError::stringWithFormat(const QString& format, const QStringList& arguments) {
    QString text;
    qsizetype from = 0;
    for (const QString& argument : arguments) {
        const qsizetype at = format.indexOf(u"%@", from);
        // Arguments beyond the last placeholder are dropped; placeholders beyond the last argument
        // are kept by the final append.
        if (at < 0)
            break;
        text += QStringView(format).sliced(from, at - from);
        text += argument;
        from = at + 2;
    }
    text += QStringView(format).sliced(from);
    return text;
}
