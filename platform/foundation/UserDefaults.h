#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class QObject;

namespace platform {

// Stored preferences: typed values under string keys, kept in memory and written as one INI
// file (through QSettings) by `synchronize`, at application quit and on destruction.
// Writing replaces the file atomically, so a crash leaves the old file or the new one; the
// values a write leaves in the file are those it read there, with the keys changed here since
// the last write taking their new values, so that of two processes the last writer wins per
// key. A file that does not read cleanly is set aside, as it was, with a ".corrupt" suffix; the
// values that do read in it are kept and written to a new file at the next write. Values keep
// their type across the file: 64-bit integers, floats, doubles, booleans, strings, dates,
// bytes, lists (comma-separated text reads as a list) and maps. Main thread only.
class UserDefaults {
public:
    // The program's store: Preferences/<bundle identifier>.ini in the data folder.
    static UserDefaults& standard();
    // Writes and closes the standard store; the next `standard()` opens it again from the
    // data folder of that moment.
    static void resetStandard();

    explicit UserDefaults(const QString& filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    QString filePath() const { return path_; }

    // An invalid QVariant when the key is absent.
    QVariant object(const QString& key) const;
    // A string, or the text of a number (booleans as "1" and "0"); null for other values.
    QString string(const QString& key) const;
    QVariantList array(const QString& key) const;
    QVariantMap dictionary(const QString& key) const;
    QByteArray data(const QString& key) const;
    QDateTime date(const QString& key) const;
    // Numbers convert (fractions truncate toward zero), booleans give 1 and 0, a string gives
    // its leading number and anything else 0.
    qint64 integer(const QString& key) const;
    float floatValue(const QString& key) const;
    double doubleValue(const QString& key) const;
    // Numbers are true when not zero; a string is true when it starts with Y, y, T, t or a
    // digit 1-9 (after blanks, a sign and zeros).
    bool boolValue(const QString& key) const;

    bool contains(const QString& key) const;
    QStringList keys() const;

    // An invalid value removes the key; a string list is kept as a list.
    void setObject(const QString& key, const QVariant& value);
    void setString(const QString& key, const QString& value) { setObject(key, value); }
    void setArray(const QString& key, const QVariantList& value) { setObject(key, value); }
    void setData(const QString& key, const QByteArray& value) { setObject(key, value); }
    void setDate(const QString& key, const QDateTime& value) { setObject(key, value); }
    void setInteger(const QString& key, qint64 value) { setObject(key, value); }
    void setFloat(const QString& key, float value) { setObject(key, value); }
    void setDouble(const QString& key, double value) { setObject(key, value); }
    void setBool(const QString& key, bool value) { setObject(key, value); }

    void remove(const QString& key);
    void removeAll();

    // Writes the values to the file when they changed since the last write (a value set to
    // what it already is changes nothing); answers whether the file holds them. While the
    // application holds work until its first paint, the write waits for that and the answer
    // is true.
    bool synchronize();

private:
    void load();
    void removeLeftovers();
    // The values the file holds now. A file that does not read cleanly is set aside, and the
    // values that do read are answered.
    QVariantMap readFile();
    bool write();
    void setAsideDamagedFile(const QString& reason);

    QString path_;
    QVariantMap values_;
    // Keys set or removed since the last write, and whether all were removed.
    QSet<QString> changed_;
    bool clearedAll_ = false;
    bool dirty_ = false;
    bool writeWaiting_ = false;
    std::unique_ptr<QObject> quitHook_;
    // Lets a write that waits for the first paint find out that the store is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

} // namespace platform
