#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

class MSElement;
using MSElementList = QList<std::shared_ptr<MSElement>>;

// The class an element was made as, so that class tests need no run-time type lookup.
enum class MSElementClass : quint8 {
    Element,
    Number,
    Constant,
    Operator,
    ValueOperator,
    PairOperator,
    FunctionOperator,
};

// Field keys, shared by key-value assignment and keyed archiving.
namespace MSElementKey {
inline const QString stringValue = QStringLiteral("stringValue");
inline const QString userInfo = QStringLiteral("userInfo");
inline const QString originIndex = QStringLiteral("originIndex");
inline const QString elementType = QStringLiteral("elementType");
inline const QString hidden = QStringLiteral("hidden");
inline const QString numberValue = QStringLiteral("numberValue");
inline const QString name = QStringLiteral("name");
inline const QString showName = QStringLiteral("showName");
inline const QString isFromJS = QStringLiteral("isFromJS");
inline const QString opStyle = QStringLiteral("opStyle");
inline const QString level = QStringLiteral("level");
inline const QString uuid = QStringLiteral("uuid");
inline const QString jsTransferOperator = QStringLiteral("jsTransferOperator");
inline const QString blockCustomToExpression = QStringLiteral("blockCustomToExpression");
inline const QString argsCount = QStringLiteral("argsCount");
inline const QString direction = QStringLiteral("direction");
inline const QString computeBlock = QStringLiteral("computeBlock");
// Names the class of an archived element.
inline const QString archivedClass = QStringLiteral("$class");
} // namespace MSElementKey

// One piece of an expression: a number, a constant, an operator, a blank or an unknown piece.
class MSElement {
public:
    enum ElementType : qint32 { Unknown = 0, Number = 1, Operator = 2, Blank = 3 };

    MSElement() = default;
    virtual ~MSElement() = default;

    MSElementClass elementClass() const { return elementClass_; }
    static bool classof(const MSElement&) { return true; }

    const QString& stringValue() const { return stringValue_; }
    virtual void setStringValue(const QString& stringValue) { stringValue_ = stringValue; }
    qint32 elementType() const { return elementType_; }
    bool hidden() const { return hidden_; }
    std::optional<qsizetype> originIndex() const { return originIndex_; }
    void setOriginIndex(std::optional<qsizetype> originIndex) { originIndex_ = originIndex; }
    // Never absent: an element that was never given a map answers an empty one.
    QVariantMap& userInfo() { return userInfo_; }
    const QVariantMap& userInfo() const { return userInfo_; }

    void setParluneAppearance();
    virtual QString description() const { return stringValue_; }
    QString debugDescription() const { return description(); }
    virtual QString className() const { return QStringLiteral("MSElement"); }
    // Identity by default; operators compare by their identity text.
    virtual bool isEqual(const MSElement& other) const { return this == &other; }
    virtual size_t hash() const;

    virtual std::shared_ptr<MSElement> copy() const;

    // Sets the field named by key; false when the class has no such field or the value does
    // not fit it.
    virtual bool setValue(const QVariant& value, const QString& key);

    // Keyed archiving: each class writes its base's keys, then its own.
    virtual void encodeWithCoder(QVariantMap& coder) const;
    virtual void initWithCoder(const QVariantMap& coder);
    static QVariantMap archivedDataWithRootObject(const MSElement& element);
    static std::shared_ptr<MSElement> unarchiveObjectWithData(const QVariantMap& data);

    // Counts changes of any element's name or shown name, so that lookups built from names can
    // tell when they are out of date.
    static quint64 namingGeneration() { return namingGeneration_; }

    MSElement(const MSElement&) = default;
    MSElement& operator=(const MSElement&) = delete;

protected:
    explicit MSElement(MSElementClass elementClass) : elementClass_(elementClass) {}

    template <class T> static std::shared_ptr<T> makeWithKeyValue(const QVariantMap& keyValue) {
        auto element = std::make_shared<T>();
        for (auto it = keyValue.cbegin(); it != keyValue.cend(); ++it) {
            if (!element->setValue(it.value(), it.key()))
                return nullptr;
        }
        return element;
    }
    static void noteNamingChange() { ++namingGeneration_; }
    // Assigns a number to an integer field; false when the value is not a number.
    template <class T> static bool assignInteger(const QVariant& value, T& field) {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (ok)
            field = T(number);
        return ok;
    }
    // Sets "name" or "showName" of an element that has both; false for any other key.
    static bool assignNaming(const QVariant& value, const QString& key, QString& name,
                             QString& showName);
    static QVariant archiveText(const QString& text);
    static QVariant archiveNumber(const std::optional<double>& number);
    static std::optional<double> unarchiveNumber(const QVariant& value);

    qint32 elementType_ = Unknown;

private:
    MSElementClass elementClass_ = MSElementClass::Element;
    QString stringValue_;
    bool hidden_ = false;
    std::optional<qsizetype> originIndex_;
    QVariantMap userInfo_;

    static inline quint64 namingGeneration_ = 0;
};

// The element as a T, or null when it is not one.
template <class T> const T* MSElementCast(const MSElement* element) {
    return element && T::classof(*element) ? static_cast<const T*>(element) : nullptr;
}

template <class T> T* MSElementCast(MSElement* element) {
    return element && T::classof(*element) ? static_cast<T*>(element) : nullptr;
}

template <class T> std::shared_ptr<T> MSElementCast(const std::shared_ptr<MSElement>& element) {
    return element && T::classof(*element) ? std::static_pointer_cast<T>(element) : nullptr;
}
