/*
 * Reads settings with a fallback and writes, stores or removes them in the store the caller passes
 * in. The getters go through one template that lets the presence of the key, not the value, decide
 * between stored value and fallback. The single-value writers end in saveObject, which also
 * synchronizes, while the batch writers fill the store through setObjects and synchronize once at
 * the end. The cloud functions only throw.
 */
#include "shell/NSUserDefaults+Additions.h"

#include <QRandomGenerator>

#include <cmath>

namespace NSUserDefaults {
namespace {

template <typename T, typename Read>
T readOr(const platform::UserDefaults& defaults, const QString& key, const T& fallback, Read read) {
    // The read runs even for an absent key, and its result is then dropped. Because only presence
    // counts, a stored 0, false or empty string beats the fallback: integerForKey with 0 stored
    // and a fallback of 5 answers 0.
    const T value = read(key);
    return hasValueForKey(defaults, key) ? value : fallback;
}

} // namespace

QVariant objectForKey(const platform::UserDefaults& defaults, const QString& key,
                      const QVariant& fallback) {
    return readOr(defaults, key, fallback, [&](const QString& k) { return defaults.object(k); });
}

QString stringForKey(const platform::UserDefaults& defaults, const QString& key,
                     const QString& fallback) {
    return readOr(defaults, key, fallback, [&](const QString& k) { return defaults.string(k); });
}

QVariantList arrayForKey(const platform::UserDefaults& defaults, const QString& key,
                         const QVariantList& fallback) {
    return readOr(defaults, key, fallback, [&](const QString& k) { return defaults.array(k); });
}

QVariantMap dictionaryForKey(const platform::UserDefaults& defaults, const QString& key,
                             const QVariantMap& fallback) {
    return readOr(defaults, key, fallback,
                  [&](const QString& k) { return defaults.dictionary(k); });
}

QByteArray dataForKey(const platform::UserDefaults& defaults, const QString& key,
                      const QByteArray& fallback) {
    return readOr(defaults, key, fallback, [&](const QString& k) { return defaults.data(k); });
}

qint64 integerForKey(const platform::UserDefaults& defaults, const QString& key, qint64 fallback) {
    return readOr(defaults, key, fallback, [&](const QString& k) { return defaults.integer(k); });
}

// Widening does not restore lost digits: 0.1 saved by saveFloat comes back as about 0.10000000149,
// so callers should compare with a tolerance.
double floatForKey(const platform::UserDefaults& defaults, const QString& key, double fallback) {
    const double value = readOr(defaults, key, fallback,
                                [&](const QString& k) { return double(defaults.floatValue(k)); });
    // No setting of this program has a use for an endless or undefined number: such a value
    // comes from a damaged file.
    return std::isfinite(value) ? value : fallback;
}

bool boolForKey(const platform::UserDefaults& defaults, const QString& key, bool fallback) {
    return readOr(defaults, key, fallback, [&](const QString& k) { return defaults.boolValue(k); });
}

bool hasValueForKey(const platform::UserDefaults& defaults, const QString& key) {
    return defaults.contains(key);
}

// Each call costs a synchronize. For many values, use setObjects and synchronize once afterwards.
void saveObject(platform::UserDefaults& defaults, const QVariant& value, const QString& key) {
    defaults.setObject(key, value);
    defaults.synchronize();
}

void saveInteger(platform::UserDefaults& defaults, qint64 value, const QString& key) {
    saveObject(defaults, value, key);
}

void saveFloat(platform::UserDefaults& defaults, double value, const QString& key) {
    // Narrowed to match the float that floatForKey reads; storeFloat does the same, and the two
    // must stay in step.
    saveObject(defaults, float(value), key);
}

void saveBool(platform::UserDefaults& defaults, bool value, const QString& key) {
    saveObject(defaults, value, key);
}

void setObjects(platform::UserDefaults& defaults, const QVariantList& values,
                const QStringList& keys) {
    // The shorter list sets the count: three values with two keys store two pairs and ignore the
    // third value.
    const qsizetype count = std::min(values.size(), keys.size());
    for (qsizetype i = 0; i < count; ++i)
        defaults.setObject(keys[i], values[i]);
}

void addObjectsAndKeysFromDictionary(platform::UserDefaults& defaults, const QVariantMap& entries) {
    // QMap returns both lists in ascending key order, which makes index i of one belong to index i
    // of the other.
    setObjects(defaults, entries.values(), entries.keys());
    defaults.synchronize();
}

void addObjectsAndKeys(platform::UserDefaults& defaults, const QVariantList& valuesAndKeys) {
    QVariantList values;
    QStringList keys;
    for (const QVariant& argument : valuesAndKeys) {
        // Equal sizes mean a value is due, otherwise its key. For a, "x", b the sizes run 1/0,
        // 1/1, 2/1, and setObjects then stores only a under "x".
        if (values.size() <= keys.size())
            values << argument;
        else
            keys << argument.toString();
    }
    setObjects(defaults, values, keys);
    defaults.synchronize();
}

QString storeObject(platform::UserDefaults& defaults, const QVariant& value) {
    // The caller must keep the returned key, since nothing else here records which value it
    // belongs to.
    const QString key = randomKey();
    saveObject(defaults, value, key);
    return key;
}

QString storeInteger(platform::UserDefaults& defaults, qint64 value) {
    return storeObject(defaults, value);
}

QString storeFloat(platform::UserDefaults& defaults, double value) {
    return storeObject(defaults, float(value));
}

QString storeBool(platform::UserDefaults& defaults, bool value) {
    return storeObject(defaults, value);
}

QString randomKey() {
    QRandomGenerator* random = QRandomGenerator::global();
    // bounded leaves out its upper limit, so 32 and 126 themselves never occur.
    const int length = random->bounded(10, 32);
    QString key;
    key.reserve(length);
    for (int i = 0; i < length; ++i)
        key += QChar(random->bounded(33, 126));
    return key;
}

void removeValuesForKeys(platform::UserDefaults& defaults, const QStringList& keys) {
    for (const QString& key : keys)
        defaults.remove(key);
}

void removeAllValues(platform::UserDefaults& defaults) {
    // Lists the keys and removes them one by one, leaving the synchronize to the caller;
    // resetAllValues clears the store in one call and synchronizes.
    removeValuesForKeys(defaults, defaults.keys());
}

void resetValuesForKeys(platform::UserDefaults& defaults, const QStringList& keys) {
    removeValuesForKeys(defaults, keys);
    defaults.synchronize();
}

void resetAllValues(platform::UserDefaults& defaults) {
    defaults.removeAll();
    defaults.synchronize();
}

bool isiCloudEnabled() {
    // Never returns normally. The start and stop functions rely on this throw to report that
    // syncing is unavailable, so any code added after their call would not run.
    throw CannotSyncException("Class NSUbiquitousKeyValueStore does not exist.");
}

void startSyncingWithiCloud() {
    isiCloudEnabled();
}

void stopSyncingWithiCloud() {
    isiCloudEnabled();
}

} // namespace NSUserDefaults
