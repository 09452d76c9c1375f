#pragma once

#include "engine/MSNumber.h"

// A named number. Its text never changes its value.
class MSConstant : public MSNumber {
public:
    MSConstant() : MSNumber(MSElementClass::Constant) {}

    static bool classof(const MSElement& element) {
        return element.elementClass() == MSElementClass::Constant;
    }

    static std::shared_ptr<MSConstant> constantWithParluneKeyValue(const QVariantMap& keyValue) {
        return makeWithKeyValue<MSConstant>(keyValue);
    }

    void setStringValue(const QString& stringValue) override;
    // A constant defined by a script reads its value from the script context, which this
    // build does not have: such a constant has no value.
    std::optional<double> numberValue() const override;
    bool isFromJS() const { return isFromJS_; }
    void setIsFromJS(bool isFromJS) { isFromJS_ = isFromJS; }
    const QString& name() const { return name_; }
    const QString& showName() const { return showName_; }
    void setShowName(const QString& showName);

    QString className() const override { return QStringLiteral("MSConstant"); }
    std::shared_ptr<MSElement> copy() const override;
    bool setValue(const QVariant& value, const QString& key) override;
    void encodeWithCoder(QVariantMap& coder) const override;
    void initWithCoder(const QVariantMap& coder) override;

private:
    bool isFromJS_ = false;
    QString name_;
    QString showName_;
};
