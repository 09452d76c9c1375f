/*
 * Reads and writes typed values in a variant map. The getters without a default forward to their
 * three-argument overloads, which share one template for lookup and conversion; the setters
 * insert, replacing what was under the key.
 */
#include "shell/NSDictionary+Additions.h"

namespace NSDictionary {
namespace {

// The default stands in for a missing key, not for a value that fails to convert: with default 5,
// a stored "42" reads as the integer 42, but a stored "abc" reads as 0.
template <typename T> T valueOr(const QVariantMap& dictionary, const QString& key, T defaults) {
    const auto it = dictionary.constFind(key);
    return it == dictionary.constEnd() ? defaults : it->value<T>();
}

} // namespace

int intForKey(const QVariantMap& dictionary, const QString& key) {
    return intForKey(dictionary, key, 0);
}

float floatForKey(const QVariantMap& dictionary, const QString& key) {
    return floatForKey(dictionary, key, 0.0f);
}

bool boolForKey(const QVariantMap& dictionary, const QString& key) {
    return boolForKey(dictionary, key, false);
}

// Hands back the stored variant without conversion, unlike the typed getters.
QVariant objectForKey(const QVariantMap& dictionary, const QString& key, const QVariant& defaults) {
    return dictionary.value(key, defaults);
}

int intForKey(const QVariantMap& dictionary, const QString& key, int defaults) {
    return valueOr(dictionary, key, defaults);
}

float floatForKey(const QVariantMap& dictionary, const QString& key, float defaults) {
    return valueOr(dictionary, key, defaults);
}

bool boolForKey(const QVariantMap& dictionary, const QString& key, bool defaults) {
    return valueOr(dictionary, key, defaults);
}

} // namespace NSDictionary

namespace NSMutableDictionary {

void setInt(QVariantMap& dictionary, int value, const QString& key) {
    dictionary.insert(key, value);
}

void setFloat(QVariantMap& dictionary, float value, const QString& key) {
    dictionary.insert(key, value);
}

void setBool(QVariantMap& dictionary, bool value, const QString& key) {
    dictionary.insert(key, value);
}

} // namespace NSMutableDictionary
