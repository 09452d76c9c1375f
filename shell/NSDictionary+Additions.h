#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Typed dictionary getters and setters of the shell, in namespaces named after the platform's
// dictionary classes; the dictionary comes first.
namespace NSDictionary {

// The value under the key as a 32-bit integer, float or boolean; 0, 0.0 or false when missing.
int intForKey(const QVariantMap& dictionary, const QString& key);
float floatForKey(const QVariantMap& dictionary, const QString& key);
bool boolForKey(const QVariantMap& dictionary, const QString& key);

// The same with the given default for a missing key.
QVariant objectForKey(const QVariantMap& dictionary, const QString& key, const QVariant& defaults);
int intForKey(const QVariantMap& dictionary, const QString& key, int defaults);
float floatForKey(const QVariantMap& dictionary, const QString& key, float defaults);
bool boolForKey(const QVariantMap& dictionary, const QString& key, bool defaults);

} // namespace NSDictionary

namespace NSMutableDictionary {

void setInt(QVariantMap& dictionary, int value, const QString& key);
void setFloat(QVariantMap& dictionary, float value, const QString& key);
void setBool(QVariantMap& dictionary, bool value, const QString& key);

} // namespace NSMutableDictionary
