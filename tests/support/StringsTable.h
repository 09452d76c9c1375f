#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Reads a localisation table of `"key" = "value";` lines with /* */ and // comments, as the
// program's resources hold them, so that suites can check the tables they ship.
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
