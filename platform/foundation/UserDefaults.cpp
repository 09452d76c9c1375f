#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/AfterFirstPaint.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DamagedFile.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberText.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {

Q_LOGGING_CATEGORY(lcDefaults, "parlune.defaults")

// INI text loses the type of numbers, booleans and lists, so those carry a tag in this group.
const QString kTypesGroup = QStringLiteral("__types");
const QString kInteger = QStringLiteral("integer");
const QString kUnsigned = QStringLiteral("unsigned");
const QString kBool = QStringLiteral("bool");
const QString kFloat = QStringLiteral("float");
const QString kDouble = QStringLiteral("double");
const QString kList = QStringLiteral("list");
const QString kSyncTemplate = QStringLiteral(".sync-");
// Held by the one process writing the file, and by start-up while it removes leftovers.
const QString kLockSuffix = QStringLiteral(".lock");
constexpr int kLockWaitMs = 100;

// QSettings reads '/' and '\' in keys as group separators; escaping them (and '%') keeps
// every key as it was given.
QString escapeKey(const QString& key) {
    QString out;
    for (QChar c : key) {
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'/')
            out += QStringLiteral("%2F");
        else if (c == u'\\')
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

QString unescapeKey(const QString& key) {
    QString out = key;
    out.replace(QStringLiteral("%2F"), QStringLiteral("/"));
    out.replace(QStringLiteral("%5C"), QStringLiteral("\\"));
    out.replace(QStringLiteral("%25"), QStringLiteral("%"));
    return out;
}

QByteArray encodeList(const QVariantList& list) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << list;
    return bytes;
}

std::optional<QVariantList> decodeList(const QByteArray& bytes) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    QVariantList list;
    in >> list;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return list;
}

// The value QSettings is given, and its type tag (empty when QSettings keeps the type).
std::pair<QVariant, QString> encode(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return {value, kBool};
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return {value.toLongLong(), kInteger};
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return {value.toULongLong(), kUnsigned};
    case QMetaType::Float:
        return {value, kFloat};
    case QMetaType::Double:
        return {value, kDouble};
    case QMetaType::QVariantList:
        return {encodeList(value.toList()), kList};
    default:
        return {value, QString()};
    }
}

std::optional<QVariant> decode(const QVariant& stored, const QString& tag) {
    if (!stored.isValid())
        return std::nullopt;
    if (tag.isEmpty())
        return stored;
    const QString text = stored.toString();
    bool ok = false;
    QVariant result;
    if (tag == kInteger) {
        result = text.toLongLong(&ok);
    } else if (tag == kUnsigned) {
        result = text.toULongLong(&ok);
    } else if (tag == kBool) {
        ok = text == u"true" || text == u"false";
        result = text == u"true";
    } else if (tag == kFloat) {
        const std::optional<double> number = NumberText::toDouble(text);
        const float value = float(number.value_or(0));
        // A finite number a float cannot hold, too large or too small, is no float.
        ok = number && std::isfinite(value) == std::isfinite(*number) &&
             (value != 0 || *number == 0);
        result = value;
    } else if (tag == kDouble) {
        const std::optional<double> number = NumberText::toDouble(text);
        ok = number.has_value();
        result = number.value_or(0);
    } else if (tag == kList && stored.typeId() == QMetaType::QByteArray) {
        const std::optional<QVariantList> list = decodeList(stored.toByteArray());
        ok = list.has_value();
        result = list.value_or(QVariantList());
    }
    return ok ? std::optional<QVariant>(result) : std::nullopt;
}

QVariant normalized(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QStringList:
        return QVariant(QVariantList(value.toList()));
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
    default:
        return value;
    }
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// The number a text starts with, after blanks: "12abc" is 12, "abc" is 0.
double leadingNumber(const QString& text, bool integerOnly) {
    static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?\\d+"));
    static const QRegularExpression real(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = (integerOnly ? integer : real).match(text);
    return m.hasMatch()
               ? NumberText::toDouble(m.captured(0), NumberText::OutOfRange::AsC).value_or(0)
               : 0.0;
}

qint64 saturatedInteger(double d) {
    if (std::isnan(d))
        return 0;
    if (d >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (d <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

// The value when it holds exactly that type, else the type's empty value.
template <typename T> T ofType(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<T>() ? v.value<T>() : T();
}

// Whether the bytes are an INI text as QSettings writes it: UTF-8 that ends with a line break,
// each line blank, a comment, a [group] or a key=value pair. QSettings reads anything at all,
// skipping what it cannot make sense of, so this is how a damaged file is told apart.
bool readsCleanly(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return true;
    if (!bytes.endsWith('\n') || bytes.contains('\0'))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return false;
    const QStringList lines = text.split(u'\n');
    return std::all_of(lines.begin(), lines.end(), [](const QString& line) {
        const QString t = line.trimmed();
        return t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#') ||
               (t.startsWith(u'[') && t.endsWith(u']')) || t.indexOf(u'=') > 0;
    });
}

// An exclusive lock on "<file>.lock", held by one process at a time. The system lets go of it
// when its process ends, however it ends, so a crash never leaves the file locked.
class WriteLock {
public:
    explicit WriteLock(const QString& file)
        : fd_(::open(QFile::encodeName(file + kLockSuffix).constData(),
                     O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
    ~WriteLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    // Tries for up to `waitMs`: another process holds it only while it writes.
    bool tryLock(int waitMs) {
        QElapsedTimer waited;
        waited.start();
        while (fd_ >= 0) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
                return true;
            if (errno != EWOULDBLOCK || waited.elapsed() >= waitMs)
                return false;
            QThread::msleep(1);
        }
        return false;
    }

private:
    int fd_;
};

std::unique_ptr<UserDefaults>& standardInstance() {
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}

} // namespace

UserDefaults& UserDefaults::standard() {
    std::unique_ptr<UserDefaults>& instance = standardInstance();
    if (!instance) {
        // Closed while the application object is still there, so that the last write does
        // not run among the static destructors at exit (closing twice is harmless).
        lcDefaults();
        if (QCoreApplication::instance())
            qAddPostRoutine(&UserDefaults::resetStandard);
        QString name = Bundle::main().bundleIdentifier();
        if (name.isEmpty())
            name = QStringLiteral("Parlune");
        instance = std::make_unique<UserDefaults>(DataFolder::preferences() + u'/' + name +
                                                  QStringLiteral(".ini"));
    }
    return *instance;
}

void UserDefaults::resetStandard() {
    standardInstance().reset();
}

UserDefaults::UserDefaults(const QString& filePath)
    : path_(QFileInfo(filePath).absoluteFilePath()) {
    load();
    if (QCoreApplication* app = QCoreApplication::instance()) {
        quitHook_ = std::make_unique<QObject>();
        QObject::connect(app, &QCoreApplication::aboutToQuit, quitHook_.get(), [this] { write(); });
    }
}

UserDefaults::~UserDefaults() {
    write();
}

void UserDefaults::load() {
    removeLeftovers();
    if (!QFileInfo(path_).exists())
        return;
    values_ = readFile();
    // Values read from a damaged file are written again, as a whole file, at the next write.
    if (!values_.isEmpty() && !QFileInfo::exists(path_)) {
        changed_ = QSet<QString>(values_.keyBegin(), values_.keyEnd());
        dirty_ = true;
    }
}

void UserDefaults::removeLeftovers() {
    // Scratch files of a write that a crash interrupted. Every write holds the lock while its
    // scratch file exists, so with the lock taken none of them belongs to a running process.
    const QFileInfo info(path_);
    if (!info.dir().exists())
        return;
    WriteLock lock(path_);
    if (!lock.tryLock(0))
        return;
    QDir folder = info.dir();
    const QStringList leftovers =
        folder.entryList({info.fileName() + kSyncTemplate + u'*'}, QDir::Files | QDir::Hidden);
    for (const QString& leftover : leftovers)
        folder.remove(leftover);
}

QVariantMap UserDefaults::readFile() {
    const QFileInfo info(path_);
    if (!info.exists())
        return {};
    QFile file(path_);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        setAsideDamagedFile(QStringLiteral("it cannot be read"));
        return {};
    }
    QString damage;
    const QByteArray bytes = file.readAll();
    if (!readsCleanly(bytes))
        damage = QStringLiteral("it is not a whole settings file");
    file.close();
    // QSettings keeps what it parsed per path and parses again only when the file's size or
    // time changes; two writes of one size within the file system's time step would read as
    // the first. A copy under a name of its own is always parsed afresh; without one, the file
    // itself is read.
    QTemporaryFile copy;
    const bool copied = copy.open() && copy.write(bytes) == bytes.size() && copy.flush();
    QSettings settings(copied ? copy.fileName() : path_, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        damage = QStringLiteral("it is not a valid settings file");
    // Every value that reads is kept, whatever the others hold.
    QVariantMap values;
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys) {
        if (key.startsWith(kTypesGroup + u'/'))
            continue;
        const QString tag = settings.value(kTypesGroup + u'/' + key).toString();
        // A key from bytes that are not text (in a binary file, say) is no key at all.
        const bool readable =
            !key.contains(u'/') && std::all_of(key.begin(), key.end(), [](QChar c) {
                return c.isPrint() && c != QChar::ReplacementCharacter;
            });
        const std::optional<QVariant> value =
            readable ? decode(settings.value(key), tag) : std::nullopt;
        if (value)
            values.insert(unescapeKey(key), normalized(*value));
        else if (damage.isEmpty())
            damage = QStringLiteral("the value of \"%1\" is damaged").arg(key);
    }
    if (!damage.isEmpty())
        setAsideDamagedFile(damage);
    return values;
}

void UserDefaults::setAsideDamagedFile(const QString& reason) {
    const QString target = DamagedFile::setAside(path_);
    if (!target.isEmpty())
        qCWarning(lcDefaults).noquote()
            << "user defaults" << path_ << "set aside as" << target << "because" << reason;
    else
        qCWarning(lcDefaults).noquote() << "user defaults" << path_ << "ignored because" << reason
                                        << "and it could not be set aside";
}

QVariant UserDefaults::object(const QString& key) const {
    return values_.value(key);
}

QString UserDefaults::string(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isNumber(v))
        return v.toString();
    return {};
}

QVariantList UserDefaults::array(const QString& key) const {
    return ofType<QVariantList>(object(key));
}

QVariantMap UserDefaults::dictionary(const QString& key) const {
    return ofType<QVariantMap>(object(key));
}

QByteArray UserDefaults::data(const QString& key) const {
    return ofType<QByteArray>(object(key));
}

QDateTime UserDefaults::date(const QString& key) const {
    return ofType<QDateTime>(object(key));
}

qint64 UserDefaults::integer(const QString& key) const {
    const QVariant v = object(key);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Float:
    case QMetaType::Double:
        return saturatedInteger(v.toDouble());
    case QMetaType::ULongLong:
        return qint64(std::min<quint64>(v.toULongLong(), std::numeric_limits<qint64>::max()));
    case QMetaType::QString:
        return saturatedInteger(leadingNumber(v.toString(), true));
    default:
        return isNumber(v) ? v.toLongLong() : 0;
    }
}

float UserDefaults::floatValue(const QString& key) const {
    return float(doubleValue(key));
}

double UserDefaults::doubleValue(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (isNumber(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString)
        return leadingNumber(v.toString(), false);
    return 0;
}

bool UserDefaults::boolValue(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() != 0;
    if (v.typeId() != QMetaType::QString)
        return false;
    static const QRegularExpression truthy(QStringLiteral("^\\s*[+-]?0*[YyTt1-9]"));
    return truthy.match(v.toString()).hasMatch();
}

bool UserDefaults::contains(const QString& key) const {
    return values_.contains(key);
}

QStringList UserDefaults::keys() const {
    return values_.keys();
}

void UserDefaults::setObject(const QString& key, const QVariant& value) {
    if (key.isEmpty()) {
        qCWarning(lcDefaults) << "ignoring a value without a key";
        return;
    }
    if (!value.isValid()) {
        remove(key);
        return;
    }
    QVariant stored = normalized(value);
    const auto found = values_.constFind(key);
    if (found != values_.constEnd() && found->metaType() == stored.metaType() && *found == stored)
        return;
    values_.insert(key, std::move(stored));
    changed_.insert(key);
    dirty_ = true;
}

void UserDefaults::remove(const QString& key) {
    if (values_.remove(key) > 0) {
        changed_.insert(key);
        dirty_ = true;
    }
}

void UserDefaults::removeAll() {
    if (values_.isEmpty())
        return;
    values_.clear();
    changed_.clear();
    clearedAll_ = true;
    dirty_ = true;
}

bool UserDefaults::synchronize() {
    if (!dirty_)
        return true;
    if (AfterFirstPaint::isHolding()) {
        if (!writeWaiting_) {
            writeWaiting_ = true;
            AfterFirstPaint::run([this, alive = std::weak_ptr<int>(alive_)] {
                if (alive.expired())
                    return;
                writeWaiting_ = false;
                write();
            });
        }
        return true;
    }
    return write();
}

bool UserDefaults::write() {
    if (!dirty_)
        return true;
    const QFileInfo info(path_);
    QDir().mkpath(info.absolutePath());
    WriteLock lock(path_);
    if (!lock.tryLock(kLockWaitMs)) {
        qCWarning(lcDefaults) << "user defaults" << path_ << "are being written by another process";
        return false;
    }
    // Another process may have written the file since it was read: its values stay, and ours
    // win for the keys changed here. The last writer wins per key. A file that has gone is
    // written again whole, so that no value held here is lost with it.
    QVariantMap merged = clearedAll_                ? QVariantMap()
                         : QFileInfo::exists(path_) ? readFile()
                                                    : values_;
    for (const QString& key : std::as_const(changed_)) {
        if (values_.contains(key))
            merged.insert(key, values_.value(key));
        else
            merged.remove(key);
    }

    // The INI text is made by QSettings in a scratch file beside the real one, then moved
    // over it by QSaveFile, which replaces the file in one step.
    QTemporaryFile scratch(path_ + kSyncTemplate + QStringLiteral("XXXXXX"));
    if (!scratch.open()) {
        qCWarning(lcDefaults) << "cannot write user defaults beside" << path_
                              << scratch.errorString();
        return false;
    }
    scratch.close();
    {
        QSettings settings(scratch.fileName(), QSettings::IniFormat);
        settings.clear();
        for (auto it = merged.cbegin(); it != merged.cend(); ++it) {
            const auto [stored, tag] = encode(it.value());
            const QString key = escapeKey(it.key());
            settings.setValue(key, stored);
            if (!tag.isEmpty())
                settings.setValue(kTypesGroup + u'/' + key, tag);
        }
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            qCWarning(lcDefaults) << "cannot write user defaults to" << scratch.fileName();
            return false;
        }
    }
    QFile text(scratch.fileName());
    QSaveFile target(path_);
    if (!text.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly) ||
        target.write(text.readAll()) < 0 || !target.commit()) {
        qCWarning(lcDefaults) << "cannot replace user defaults" << path_ << target.errorString();
        return false;
    }
    values_ = merged;
    changed_.clear();
    clearedAll_ = false;
    dirty_ = false;
    return true;
}

} // namespace platform
