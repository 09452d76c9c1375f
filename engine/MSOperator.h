#pragma once

#include "engine/MSElement.h"

#include <QStringList>
#include <functional>
#include <span>

// Computes an operator's value from its arguments, first operand first; none when the
// computation fails (as for a division by zero).
using MSComputeBlock = std::function<std::optional<double>(std::span<const double> args)>;
// Writes an operator applied to argument texts as script text.
using MSCustomExpressionBlock =
    std::function<QString(const QString& name, const QStringList& args)>;

// Base of all operators: a name, a precedence level and an identity made of both.
class MSOperator : public MSElement {
public:
    enum OpStyle : qint32 { Plain = 0, Value = 1, Pair = 2, Function = 3 };

    MSOperator() : MSOperator(MSElementClass::Operator) {}
    MSOperator(const MSOperator& other);

    static bool classof(const MSElement& element) {
        return element.elementClass() >= MSElementClass::Operator;
    }

    static std::shared_ptr<MSOperator> operatorWithParluneKeyValue(const QVariantMap& keyValue) {
        return makeWithKeyValue<MSOperator>(keyValue);
    }

    qint32 opStyle() const { return m_opStyle; }
    // The name followed by the level, made on first request and kept from then on.
    const QString& uuid() const;
    const QString& name() const { return m_name; }
    const QString& showName() const { return m_showName; }
    void setShowName(const QString& showName);
    qint64 level() const { return m_level; }
    void setLevel(qint64 level) { m_level = level; }
    const std::shared_ptr<MSOperator>& jsTransferOperator() const { return m_jsTransferOperator; }
    void setJsTransferOperator(std::shared_ptr<MSOperator> op) {
        m_jsTransferOperator = std::move(op);
    }
    const MSCustomExpressionBlock& blockCustomToExpression() const {
        return m_blockCustomToExpression;
    }
    void customToParluneExpressionUsingBlock(MSCustomExpressionBlock block) {
        m_blockCustomToExpression = std::move(block);
    }

    // 1 when this operator binds tighter (smaller level) than the other, -1 when looser, 0 when
    // equal.
    qint64 compareOperator(const MSOperator& other) const {
        return m_level < other.m_level ? 1 : (m_level > other.m_level ? -1 : 0);
    }
    bool isEqual(const MSElement& other) const override;
    size_t hash() const override;
    bool isOpeningBracket() const { return isBracketNamed(u'('); }
    bool isClosingBracket() const { return isBracketNamed(u')'); }

    QString description() const override { return m_name; }
    QString className() const override { return QStringLiteral("MSOperator"); }
    std::shared_ptr<MSElement> copy() const override;
    bool setValue(const QVariant& value, const QString& key) override;
    void encodeWithCoder(QVariantMap& coder) const override;
    void initWithCoder(const QVariantMap& coder) override;

protected:
    explicit MSOperator(MSElementClass elementClass) : MSElement(elementClass) {
        m_elementType = Operator;
    }

    // The argument count and compute closure of value and function operators; those classes
    // publish them.
    qint64 argsCount() const { return m_argsCount; }
    void setArgsCount(qint64 argsCount) { m_argsCount = argsCount; }
    const MSComputeBlock& computeBlock() const { return m_computeBlock; }
    void computeParluneWithBlock(MSComputeBlock block) { m_computeBlock = std::move(block); }
    std::optional<double> computeParluneArgs(std::span<const double> args) const {
        return m_computeBlock ? m_computeBlock(args) : std::nullopt;
    }
    // A closure is archived as the identity of the operator it belongs to, and read back from
    // the built-in operator of that identity.
    QVariant archivedComputeBlock() const;
    void restoreComputeBlock(const QVariant& reference);
    static std::shared_ptr<const MSOperator> builtInOperator(const QVariant& reference);

    qint32 m_opStyle = Plain;
    qint64 m_argsCount = 0;
    MSComputeBlock m_computeBlock;

private:
    bool isBracketNamed(char16_t name) const {
        return m_opStyle == Pair && m_name.size() == 1 && m_name.front() == name;
    }

    mutable QString m_uuid;
    mutable bool m_uuidMade = false;
    QString m_name;
    QString m_showName;
    qint64 m_level = 0;
    std::shared_ptr<MSOperator> m_jsTransferOperator;
    MSCustomExpressionBlock m_blockCustomToExpression;
};
