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

    qint32 opStyle() const { return opStyle_; }
    // The name followed by the level, made on first request and kept from then on.
    const QString& uuid() const;
    const QString& name() const { return name_; }
    const QString& showName() const { return showName_; }
    void setShowName(const QString& showName);
    qint64 level() const { return level_; }
    void setLevel(qint64 level) { level_ = level; }
    const std::shared_ptr<MSOperator>& jsTransferOperator() const { return jsTransferOperator_; }
    void setJsTransferOperator(std::shared_ptr<MSOperator> op) {
        jsTransferOperator_ = std::move(op);
    }
    const MSCustomExpressionBlock& blockCustomToExpression() const {
        return blockCustomToExpression_;
    }
    void customToParluneExpressionUsingBlock(MSCustomExpressionBlock block) {
        blockCustomToExpression_ = std::move(block);
    }

    // 1 when this operator binds tighter (smaller level) than the other, -1 when looser, 0 when
    // equal.
    qint64 compareOperator(const MSOperator& other) const {
        return level_ < other.level_ ? 1 : (level_ > other.level_ ? -1 : 0);
    }
    bool isEqual(const MSElement& other) const override;
    size_t hash() const override;
    bool isOpeningBracket() const { return isBracketNamed(u'('); }
    bool isClosingBracket() const { return isBracketNamed(u')'); }

    QString description() const override { return name_; }
    QString className() const override { return QStringLiteral("MSOperator"); }
    std::shared_ptr<MSElement> copy() const override;
    bool setValue(const QVariant& value, const QString& key) override;
    void encodeWithCoder(QVariantMap& coder) const override;
    void initWithCoder(const QVariantMap& coder) override;

protected:
    explicit MSOperator(MSElementClass elementClass) : MSElement(elementClass) {
        elementType_ = Operator;
    }

    // The argument count and compute closure of value and function operators; those classes
    // publish them.
    qint64 argsCount() const { return argsCount_; }
    void setArgsCount(qint64 argsCount) { argsCount_ = argsCount; }
    const MSComputeBlock& computeBlock() const { return computeBlock_; }
    void computeParluneWithBlock(MSComputeBlock block) { computeBlock_ = std::move(block); }
    std::optional<double> computeParluneArgs(std::span<const double> args) const {
        return computeBlock_ ? computeBlock_(args) : std::nullopt;
    }
    // A closure is archived as the identity of the operator it belongs to, and read back from
    // the built-in operator of that identity.
    QVariant archivedComputeBlock() const;
    void restoreComputeBlock(const QVariant& reference);
    static std::shared_ptr<const MSOperator> builtInOperator(const QVariant& reference);

    qint32 opStyle_ = Plain;
    qint64 argsCount_ = 0;
    MSComputeBlock computeBlock_;

private:
    bool isBracketNamed(char16_t name) const {
        return opStyle_ == Pair && name_.size() == 1 && name_.front() == name;
    }

    mutable QString uuid_;
    mutable bool uuidMade_ = false;
    QString name_;
    QString showName_;
    qint64 level_ = 0;
    std::shared_ptr<MSOperator> jsTransferOperator_;
    MSCustomExpressionBlock blockCustomToExpression_;
};
