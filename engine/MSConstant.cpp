#include "engine/MSConstant.h"

void MSConstant::setStringValue(const QString& stringValue) {
    MSElement::setStringValue(stringValue);
}

std::optional<double> MSConstant::numberValue() const {
    return m_isFromJS ? std::nullopt : m_numberValue;
}

void MSConstant::setShowName(const QString& showName) {
    m_showName = showName;
    noteNamingChange();
}

std::shared_ptr<MSElement> MSConstant::copy() const {
    return std::make_shared<MSConstant>(*this);
}

bool MSConstant::setValue(const QVariant& value, const QString& key) {
    if (assignNaming(value, key, m_name, m_showName))
        return true;
    if (key == MSElementKey::isFromJS) {
        m_isFromJS = value.toBool();
        return true;
    }
    return MSNumber::setValue(value, key);
}

void MSConstant::encodeWithCoder(QVariantMap& coder) const {
    MSNumber::encodeWithCoder(coder);
    coder.insert(MSElementKey::name, archiveText(m_name));
    coder.insert(MSElementKey::showName, archiveText(m_showName));
    coder.insert(MSElementKey::isFromJS, m_isFromJS);
}

void MSConstant::initWithCoder(const QVariantMap& coder) {
    MSNumber::initWithCoder(coder);
    m_name = coder.value(MSElementKey::name).toString();
    m_showName = coder.value(MSElementKey::showName).toString();
    m_isFromJS = coder.value(MSElementKey::isFromJS).toBool();
    noteNamingChange();
}
