/*
 * Holds the behaviour shared by all expression elements: setting fields by key, and archiving to
 * and from a map. Archiving writes the class name beside the fields; unarchiving uses that name to
 * make an empty object, which then fills itself through its virtual initWithCoder(). A depth
 * counter shared by all unarchiving calls bounds nested archives.
 */
#include "engine/MSElement.h"

#include "engine/MSConstant.h"
#include "engine/MSFunctionOperator.h"
#include "engine/MSNumber.h"
#include "engine/MSPairOperator.h"
#include "engine/MSValueOperator.h"

#include <QHashFunctions>

namespace {
// Archives nest only through an operator's transfer operator; a deeper nesting than this is
// damaged data, not something the engine ever writes.
constexpr int maximumArchiveDepth = 32;
int archiveDepth = 0;

// The names must equal what className() returns, since that text is what the archive stores. A new
// archivable class needs a branch here, or its archives come back as null.
std::shared_ptr<MSElement> makeArchivedClass(const QString& className) {
    if (className == QLatin1String("MSElement"))
        return std::make_shared<MSElement>();
    if (className == QLatin1String("MSNumber"))
        return std::make_shared<MSNumber>();
    if (className == QLatin1String("MSConstant"))
        return std::make_shared<MSConstant>();
    if (className == QLatin1String("MSOperator"))
        return std::make_shared<MSOperator>();
    if (className == QLatin1String("MSValueOperator"))
        return std::make_shared<MSValueOperator>();
    if (className == QLatin1String("MSPairOperator"))
        return std::make_shared<MSPairOperator>();
    if (className == QLatin1String("MSFunctionOperator"))
        return std::make_shared<MSFunctionOperator>();
    return nullptr;
}
} // namespace

void MSElement::setParluneAppearance() {
    elementType_ = Blank;
    hidden_ = false;
}

size_t MSElement::hash() const {
    // Hashes the address, in line with isEqual() comparing identity: a copy is a different key
    // from its original.
    return qHash(this);
}

std::shared_ptr<MSElement> MSElement::copy() const {
    return std::make_shared<MSElement>(*this);
}

bool MSElement::setValue(const QVariant& value, const QString& key) {
    if (key == MSElementKey::stringValue) {
        // Calls the virtual setter, so a subclass can react to new text; initWithCoder() writes
        // the field directly and bypasses that.
        setStringValue(value.toString());
        return true;
    }
    if (key == MSElementKey::hidden) {
        hidden_ = value.toBool();
        return true;
    }
    if (key == MSElementKey::originIndex) {
        // An invalid variant means no index, and is told apart from a value that fails to convert.
        if (!value.isValid()) {
            originIndex_.reset();
            return true;
        }
        bool ok = false;
        const qlonglong index = value.toLongLong(&ok);
        // "12" is stored as 12, while "abc" and -1 are refused and leave the old index in place.
        if (!ok || index < 0)
            return false;
        originIndex_ = index;
        return true;
    }
    // A false answer makes makeWithKeyValue() drop the whole element, so one unknown key in its
    // map yields null.
    return false;
}

bool MSElement::assignNaming(const QVariant& value, const QString& key, QString& name,
                             QString& showName) {
    if (key == MSElementKey::name)
        name = value.toString();
    else if (key == MSElementKey::showName)
        showName = value.toString();
    else
        return false;
    noteNamingChange();
    return true;
}

QVariant MSElement::archiveText(const QString& text) {
    // Keeps a null text apart from an empty one: the first becomes an invalid variant, the second
    // stays a string.
    return text.isNull() ? QVariant() : QVariant(text);
}

QVariant MSElement::archiveNumber(const std::optional<double>& number) {
    return number ? QVariant(*number) : QVariant();
}

std::optional<double> MSElement::unarchiveNumber(const QVariant& value) {
    // An invalid variant fails the conversion, so the absent number written by archiveNumber()
    // comes back as absent and not as 0.
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

void MSElement::encodeWithCoder(QVariantMap& coder) const {
    coder.insert(MSElementKey::stringValue, archiveText(stringValue_));
    coder.insert(MSElementKey::userInfo, userInfo_);
    coder.insert(MSElementKey::originIndex,
                 originIndex_ ? QVariant(qint64(*originIndex_)) : QVariant());
    coder.insert(MSElementKey::elementType, qint64(elementType_));
    coder.insert(MSElementKey::hidden, hidden_);
}

void MSElement::initWithCoder(const QVariantMap& coder) {
    stringValue_ = coder.value(MSElementKey::stringValue).toString();
    userInfo_ = coder.value(MSElementKey::userInfo).toMap();
    bool ok = false;
    const qlonglong index = coder.value(MSElementKey::originIndex).toLongLong(&ok);
    // Unlike setValue(), which refuses a bad index, loading turns a missing, unreadable or
    // negative one into none and carries on.
    originIndex_ = ok && index >= 0 ? std::optional<qsizetype>(index) : std::nullopt;
    // A missing key converts to 0, which is Unknown.
    elementType_ = qint32(coder.value(MSElementKey::elementType).toLongLong());
    hidden_ = coder.value(MSElementKey::hidden).toBool();
}

QVariantMap MSElement::archivedDataWithRootObject(const MSElement& element) {
    QVariantMap data;
    // className() is virtual, so the entry names the actual class even though the parameter is an
    // MSElement reference.
    data.insert(MSElementKey::archivedClass, element.className());
    element.encodeWithCoder(data);
    return data;
}

std::shared_ptr<MSElement> MSElement::unarchiveObjectWithData(const QVariantMap& data) {
    // The outermost call sees depth 0, so 32 levels can be open at once and a 33rd gets null.
    if (archiveDepth >= maximumArchiveDepth)
        return nullptr;
    auto element = makeArchivedClass(data.value(MSElementKey::archivedClass).toString());
    if (!element)
        return nullptr;
    // Raised only around initWithCoder(), the step that can lead back into this function; the
    // early returns above leave the count untouched.
    ++archiveDepth;
    element->initWithCoder(data);
    --archiveDepth;
    return element;
}
