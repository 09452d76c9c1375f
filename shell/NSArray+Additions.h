#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <type_traits>

// List helpers of the shell. A category on a platform class becomes a namespace named after that
// class; the list the platform would send the message to comes first.
namespace NSArray {

// Archives the list under `key` and replaces the file at `path` in one step.
bool writeToFile(const QVariantList& array, const QString& path, const QString& key);

template <typename T> bool isEmpty(const QList<T>& array) {
    return array.isEmpty();
}

template <typename T> std::optional<T> firstObject(const QList<T>& array) {
    if (array.isEmpty())
        return std::nullopt;
    return array.first();
}

template <typename T>
bool containsObjectWithBlock(const QList<T>& array,
                             const std::function<bool(const std::type_identity_t<T>&)>& block) {
    for (const T& element : array)
        if (block(element))
            return true;
    return false;
}

template <typename T>
QList<T> subarrayWithBlock(const QList<T>& array,
                           const std::function<bool(const std::type_identity_t<T>&)>& block) {
    QList<T> kept;
    for (const T& element : array)
        if (block(element))
            kept.append(element);
    return kept;
}

// The block's answers in order, leaving out the elements it answers none for.
template <typename U, typename T>
QList<U>
arrayGenWithBlock(const QList<T>& array,
                  const std::function<std::optional<U>(const std::type_identity_t<T>&)>& block) {
    QList<U> results;
    for (const T& element : array)
        if (std::optional<U> result = block(element))
            results.append(std::move(*result));
    return results;
}

} // namespace NSArray

namespace NSMutableArray {

template <typename T> void removeFirstObject(QList<T>& array) {
    if (!array.isEmpty())
        array.removeFirst();
}

// From the front: each element the block accepts is removed together with every element equal
// to it, and the walk goes on at the same index.
template <typename T>
void removeObjectsWithCondition(QList<T>& array,
                                const std::function<bool(const std::type_identity_t<T>&)>& block) {
    for (qsizetype i = 0; i < array.size();) {
        if (block(array[i])) {
            const T accepted = array[i];
            array.removeAll(accepted);
        } else {
            ++i;
        }
    }
}

// The list `NSArray::writeToFile` archived under `key`; none for a missing or damaged file or
// another key.
std::optional<QVariantList> arrayWithContentsOfFile(const QString& path, const QString& key);

} // namespace NSMutableArray
