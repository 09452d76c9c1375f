#include "engine/MSConstant.h"

void MSConstant::setStringValue(const QString& stringValue) {
    MSElement::setStringValue(stringValue);
}

std::optional<double> MSConstant::numberValue() const {
    return isFromJS_ ? std::nullopt : numberValue_;
}

void MSConstant::setShowName(const QString& showName) {
    showName_ = showName;
    noteNamingChange();
}

std::shared_ptr<MSElement> MSConstant::copy() const {
    return std::make_shared<MSConstant>(*this);
}

bool MSConstant::setValue(const QVariant& value, const QString& key) {
    if (assignNaming(value, key, name_, showName_))
        return true;
    if (key == MSElementKey::isFromJS) {
        isFromJS_ = value.toBool();
        return true;
    }
    return MSNumber::setValue(value, key);
}

void MSConstant::encodeWithCoder(QVariantMap& coder) const {
    MSNumber::encodeWithCoder(coder);
    coder.insert(MSElementKey::name, archiveText(name_));
    coder.insert(MSElementKey::showName, archiveText(showName_));
    coder.insert(MSElementKey::isFromJS, isFromJS_);
}

void MSConstant::initWithCoder(const QVariantMap& coder) {
    MSNumber::initWithCoder(coder);
    name_ = coder.value(MSElementKey::name).toString();
    showName_ = coder.value(MSElementKey::showName).toString();
    isFromJS_ = coder.value(MSElementKey::isFromJS).toBool();
    noteNamingChange();
}
