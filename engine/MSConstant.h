#pragma once

#include "engine/MSNumber.h"
#include "engine/NSError.h"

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

    // A constant defined by script source such as "var k = 3;": the declaration is run in the
    // script context and the constant reads the global k from it. None, with the error in the
    // slot, when the source holds no declaration or running it throws.
    static std::shared_ptr<MSConstant> constantWithParluneJSValue(const QString& source,
                                                                  std::optional<NSError>* error);

    void setStringValue(const QString& stringValue) override;
    // A constant defined by a script reads its global anew on every request: none when the
    // global is missing or reading it throws.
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
