#pragma once

#include "platform/foundation/UserDefaults.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <stdexcept>

// User-defaults helpers of the shell. A category on a platform class becomes a namespace named
// after that class; the store the platform would send the message to comes first.
namespace NSUserDefaults {

// Getters with a default. A key is present when the store holds it, whatever the type of its
// value: a present key answers the store's conversion of its value, an absent one the default.
QVariant objectForKey(const platform::UserDefaults& defaults, const QString& key,
                      const QVariant& fallback);
QString stringForKey(const platform::UserDefaults& defaults, const QString& key,
                     const QString& fallback);
QVariantList arrayForKey(const platform::UserDefaults& defaults, const QString& key,
                         const QVariantList& fallback);
QVariantMap dictionaryForKey(const platform::UserDefaults& defaults, const QString& key,
                             const QVariantMap& fallback);
QByteArray dataForKey(const platform::UserDefaults& defaults, const QString& key,
                      const QByteArray& fallback);
qint64 integerForKey(const platform::UserDefaults& defaults, const QString& key, qint64 fallback);
// The stored value is a 32-bit float, widened; the default when it is not finite.
double floatForKey(const platform::UserDefaults& defaults, const QString& key, double fallback);
bool boolForKey(const platform::UserDefaults& defaults, const QString& key, bool fallback);
bool hasValueForKey(const platform::UserDefaults& defaults, const QString& key);

// Writers that write the store to disk at once.
void saveObject(platform::UserDefaults& defaults, const QVariant& value, const QString& key);
void saveInteger(platform::UserDefaults& defaults, qint64 value, const QString& key);
void saveFloat(platform::UserDefaults& defaults, double value, const QString& key);
void saveBool(platform::UserDefaults& defaults, bool value, const QString& key);

// Value i under key i, without writing to disk. Keys without a value are left alone.
void setObjects(platform::UserDefaults& defaults, const QVariantList& values,
                const QStringList& keys);
// Every entry, then a write to disk.
void addObjectsAndKeysFromDictionary(platform::UserDefaults& defaults, const QVariantMap& entries);
// Alternating value, key, value, key ...; then a write to disk. A last value without a key is
// left out.
void addObjectsAndKeys(platform::UserDefaults& defaults, const QVariantList& valuesAndKeys);

// Saves the value under a fresh random key and answers the key.
QString storeObject(platform::UserDefaults& defaults, const QVariant& value);
QString storeInteger(platform::UserDefaults& defaults, qint64 value);
QString storeFloat(platform::UserDefaults& defaults, double value);
QString storeBool(platform::UserDefaults& defaults, bool value);
// 10 to 31 characters, each one of the printable ASCII codes 33 to 125.
QString randomKey();

// Removal; only the reset forms write to disk.
void removeValuesForKeys(platform::UserDefaults& defaults, const QStringList& keys);
void removeAllValues(platform::UserDefaults& defaults);
void resetValuesForKeys(platform::UserDefaults& defaults, const QStringList& keys);
void resetAllValues(platform::UserDefaults& defaults);

// Raised by the cloud mirroring: this system has no cloud key-value store.
class CannotSyncException : public std::runtime_error {
public:
    explicit CannotSyncException(const char* reason) : std::runtime_error(reason) {}
    static constexpr char kName[] = "NSUserDefaulstCannotSyncException";
};

// Mirroring to a cloud key-value store. None exists here, so each of these raises
// CannotSyncException.
bool isiCloudEnabled();
void startSyncingWithiCloud();
void stopSyncingWithiCloud();

} // namespace NSUserDefaults
