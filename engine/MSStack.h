#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// A last-in-first-out list: index 0 of `stack` is the bottom, the last index the top.
template <typename T> class MSStack {
public:
    // (object, index, stop flag); setting the flag ends the walk.
    using EnumerationBlock = std::function<void(const T& object, qsizetype index, bool* stop)>;
    using MatchBlock = std::function<bool(const T& object, qsizetype index, bool* stop)>;

    const QList<T>& stack() const { return stack_; }
    void setStack(QList<T> stack) {
        stack_ = std::move(stack);
        stack_.removeIf([](const T& object) { return isNone(object); });
    }

    void push(T object) {
        if (!isNone(object))
            stack_.append(std::move(object));
    }
    void pushs(const QList<T>& objects) {
        for (const T& object : objects)
            push(object);
    }
    std::optional<T> pop() {
        if (stack_.isEmpty())
            return std::nullopt;
        return stack_.takeLast();
    }
    QList<T> popAll() {
        QList<T> objects(stack_.crbegin(), stack_.crend());
        stack_.clear();
        return objects;
    }
    // The top n objects, top first; none when n is 0 or exceeds the count.
    std::optional<QList<T>> pops(qsizetype n) {
        if (n <= 0 || n > stack_.size())
            return std::nullopt;
        QList<T> objects(stack_.crbegin(), stack_.crbegin() + n);
        stack_.resize(stack_.size() - n);
        return objects;
    }
    std::optional<T> peek() const {
        if (stack_.isEmpty())
            return std::nullopt;
        return stack_.last();
    }
    qsizetype count() const { return stack_.size(); }
    bool isEmpty() const { return stack_.isEmpty(); }

    // Top to bottom, index 0 at the top.
    void stackParluneEnumerateObjectsUsingBlock(const EnumerationBlock& block) const {
        if (!block)
            return;
        bool stop = false;
        for (qsizetype i = 0; i < stack_.size() && !stop; ++i)
            block(stack_.at(stack_.size() - 1 - i), i, &stop);
    }
    // Bottom to top (the order of pushing), index 0 at the bottom.
    void stackParluneEnumerateObjectsPositiveUsingBlock(const EnumerationBlock& block) const {
        if (!block)
            return;
        bool stop = false;
        for (qsizetype i = 0; i < stack_.size() && !stop; ++i)
            block(stack_.at(i), i, &stop);
    }
    // Pops down to and including the first object from the top that matches, and returns the
    // popped objects top first; none, with the stack unchanged, when nothing matches.
    std::optional<QList<T>> stackParlunePopObjectsUsingBlock(const MatchBlock& block) {
        if (!block)
            return std::nullopt;
        bool stop = false;
        for (qsizetype i = 0; i < stack_.size(); ++i) {
            if (block(stack_.at(stack_.size() - 1 - i), i, &stop))
                return pops(i + 1);
            if (stop)
                break;
        }
        return std::nullopt;
    }

    QString description() const {
        QStringList parts;
        for (auto it = stack_.crbegin(); it != stack_.crend(); ++it)
            parts.append(describe(*it));
        return u'(' + parts.join(QStringLiteral(", ")) + u')';
    }
    QString debugDescription() const { return description(); }

private:
    static constexpr bool kHoldsPointers = std::is_pointer_v<T> || requires {
        typename T::element_type;
    };

    static bool isNone(const T& object) {
        if constexpr (kHoldsPointers)
            return object == nullptr;
        else
            return false;
    }
    static QString describe(const T& object) {
        if constexpr (std::is_floating_point_v<T>)
            return QString::number(object, 'g', QLocale::FloatingPointShortest);
        else if constexpr (std::is_integral_v<T>)
            return QString::number(object);
        else if constexpr (requires { object->description(); })
            return object->description();
        else
            return QString(object);
    }

    QList<T> stack_;
};

extern template class MSStack<QString>;
extern template class MSStack<double>;
