#pragma once

#include "engine/MSElement.h"

#include <QStringView>

// A literal number; setting its text also sets its value.
class MSNumber : public MSElement {
public:
    MSNumber() : MSNumber(MSElementClass::Number) {}

    static bool classof(const MSElement& element) {
        return element.elementClass() == MSElementClass::Number ||
               element.elementClass() == MSElementClass::Constant;
    }

    void setStringValue(const QString& stringValue) override;
    virtual std::optional<double> numberValue() const { return numberValue_; }
    void setNumberValue(std::optional<double> numberValue) { numberValue_ = numberValue; }

    QString className() const override { return QStringLiteral("MSNumber"); }
    std::shared_ptr<MSElement> copy() const override;
    bool setValue(const QVariant& value, const QString& key) override;
    void encodeWithCoder(QVariantMap& coder) const override;
    void initWithCoder(const QVariantMap& coder) override;

    // The value of the leading decimal number of a text (blanks skipped, digits with at most
    // one point, correctly rounded); 0 when there is none.
    static double parseNumber(QStringView text);

protected:
    explicit MSNumber(MSElementClass elementClass) : MSElement(elementClass) {
        elementType_ = Number;
    }

    std::optional<double> numberValue_;
};
