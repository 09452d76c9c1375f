#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A localisation table as the program reads it, with what the checks of shipped tables need
// besides: the keys that stand twice and whether the bytes are valid UTF-8.
struct StringsTable {
    QMap<QString, QString> entries;
    QStringList duplicateKeys;
    // Empty when the whole file parsed; otherwise where and why it stopped.
    QString error;
    bool validUtf8 = true;

    static StringsTable read(const QString& path);
    static StringsTable parse(const QByteArray& bytes);
};

// The printf-style placeholders of a text (%@, %d, %ld, %1$@, ...), each normalised to its
// argument position and conversion, in argument order; "%%" is a literal percent sign.
QStringList formatPlaceholders(const QString& text);
