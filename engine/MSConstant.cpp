/*
 * Implements named constants whose value is either stored or read from a script global. For a
 * script constant the factory finds a declaration, runs it and keeps only the name; numberValue()
 * then looks that name up in the context of the default element table. Naming changes are counted
 * so that lookups built from names can be refreshed.
 */
#include "engine/MSConstant.h"

#include "engine/JSContext.h"
#include "engine/MSElementTable.h"
#include "engine/MSParser.h"
#include "engine/MSScriptSource.h"

#include <QRegularExpression>

std::shared_ptr<MSConstant> MSConstant::constantWithParluneJSValue(const QString& source,
                                                                   std::optional<NSError>* error) {
    // The name must stand apart from "var": "varx = 3;" declares nothing.
    static const QRegularExpression declaration(
        QStringLiteral("var\\s+([a-zA-Z_]+\\d*)\\s*=[^;]*;"));
    const QRegularExpressionMatch match = declaration.match(MSScriptSource::flattened(source));
    // Without a match the capture is empty, so this one test covers every source that lacks a
    // declaration.
    const QString name = match.captured(1);
    if (name.isEmpty()) {
        MSStoreError(error, NSError::errorWithReason(MSReasonAmbiguous));
        return nullptr;
    }
    // Only the matched text runs, up to its first semicolon: of "var k = 3; k = 4;" the second
    // statement is left out.
    if (!MSParser::parserParluneEvalJavaScript(match.captured(0), error))
        return nullptr;
    auto constant = std::make_shared<MSConstant>();
    constant->setValue(name, MSElementKey::name);
    constant->setIsFromJS(true);
    return constant;
}

// Goes straight to MSElement, so that only the text is stored and the number stays as it was.
void MSConstant::setStringValue(const QString& stringValue) {
    MSElement::setStringValue(stringValue);
}

std::optional<double> MSConstant::numberValue() const {
    if (!isFromJS_)
        return numberValue_;
    // The lookup uses the current name, so renaming a script constant makes it read another
    // global.
    const std::optional<JSValue> global =
        MSElementTable::defaultTable().jsContext().globalNamed(name_);
    return global ? global->toNumber() : std::nullopt;
}

void MSConstant::setShowName(const QString& showName) {
    showName_ = showName;
    noteNamingChange();
}

std::shared_ptr<MSElement> MSConstant::copy() const {
    return std::make_shared<MSConstant>(*this);
}

bool MSConstant::setValue(const QVariant& value, const QString& key) {
    // Own keys are tried first; what remains goes to MSNumber, whose answer decides whether the
    // key is accepted.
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
    // The names were assigned directly above, without setShowName() or assignNaming(), so the
    // change must be counted here.
    noteNamingChange();
}
