#pragma once

#include "engine/NSRange.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

class MSElement;

// Reason codes of the expression engine; an engine error's code is its reason.
enum MSReason : quint32 {
    MSReasonAmbiguous = 9761114,
    MSReasonNotFound = 13771205,
    MSReasonUnsupported = 17930121,
    MSReasonUnknownElement = 19080630,
    MSReasonUnexpectedElement = 19450806,
    MSReasonComputeFailed = 19491025,
    MSReasonMissingArgument = 19890604,
};

inline const QString NSLocalizedFailureReasonErrorKey = QStringLiteral("NSLocalizedFailureReason");
inline const QString NSLocalizedDescriptionKey = QStringLiteral("NSLocalizedDescription");
inline const QString MSExpressionErrorDomain = QStringLiteral("MSExpression");
inline const QString MSExpressionElementKey = QStringLiteral("element");
inline const QString MSExpressionRangeKey = QStringLiteral("range");

// An error value: domain, code and user info. The engine's errors carry a reason code, its
// reason text, an optional description and, when an element caused them, the element and its
// range in the expression.
class NSError {
public:
    NSError(QString domain, qint64 code, QVariantMap userInfo = {});

    const QString& domain() const { return domain_; }
    qint64 code() const { return code_; }
    const QVariantMap& userInfo() const { return userInfo_; }
    QString localizedFailureReason() const;
    QString localizedDescription() const;

    static NSError errorWithReason(quint32 reason);
    static NSError errorWithReason(quint32 reason, const QString& description);
    static NSError errorWithReason(quint32 reason, const QString& description,
                                   const std::shared_ptr<MSElement>& element);
    static QString errorDescriptionFromReason(quint32 reason);

    QVariant infoForKey(const QString& key) const;
    void setInfo(const QVariant& value, const QString& key);
    std::shared_ptr<MSElement> errorElement() const;
    std::optional<NSRange> errorRange() const;

    // Fills the one "%@" placeholder of a description format.
    static QString stringWithFormat(const QString& format, const QString& argument);
    // Fills the "%@" placeholders from the left, one argument each; placeholders within the
    // arguments stay as they are.
    static QString stringWithFormat(const QString& format, const QStringList& arguments);

private:
    QString domain_;
    qint64 code_;
    QVariantMap userInfo_;
};

// Stores the error in a caller's slot; a null slot means the caller does not want it.
inline void MSStoreError(std::optional<NSError>* slot, const NSError& error) {
    if (slot)
        *slot = error;
}
