/*
 * Builds and converts paths around the data folder, lists folders, and moves, renames or deletes
 * entries, with a few disk-space and text checks beside them. The moving functions first test that
 * the source is there and the target is free, then hand over to moveItem or moveTree, which try a
 * plain rename before anything slower. Nothing is kept between calls, so each answer reflects the
 * disk at the moment of asking.
 */
#include "shell/NSFileManager+Additions.h"

#include "platform/foundation/DataFolder.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <limits>

namespace NSFileManager {
namespace {

// Hidden and system entries are included because moveTree works from this listing: an entry missed
// here would stay behind and keep its source folder from being removed.
constexpr auto kAllEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Cleaned so that there is no trailing slash; callers append "/..." and cut paths by this length.
QString home() {
    return QDir::cleanPath(platform::DataFolder::root());
}

QString appended(const QString& folder, const QString& component) {
    return component.isEmpty() ? folder : QDir::cleanPath(folder + u'/' + component);
}

QString library() {
    return home() + QStringLiteral("/Library");
}

// Something is there, a dangling link included.
bool occupied(const QString& path) {
    // exists() follows a link and is false when its target is gone, so the link itself needs a
    // second test.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A link to a folder does not count, so deleting or moving one acts on the link and leaves the
// target's contents alone.
bool isRealFolder(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

// Linked folders are listed but not entered, since the iterator is not told to follow links. Paths
// are relative so that moveTree can attach them to either the source or the target.
QStringList relativeEntries(const QString& folder, QDir::Filters filters) {
    QStringList entries;
    const QDir dir(folder);
    for (QDirIterator it(folder, filters, QDirIterator::Subdirectories); it.hasNext();)
        entries << dir.relativeFilePath(it.next());
    entries.sort();
    return entries;
}

QStringList deepEntries(const QString& folder) {
    QStringList paths;
    for (const QString& entry : relativeEntries(folder, kAllEntries))
        paths << folder + u'/' + entry;
    return paths;
}

// Where `folder` occurs in `path` as whole components, or -1.
qsizetype indexOfFolder(const QString& path, const QString& folder) {
    if (folder.isEmpty())
        return -1;
    for (qsizetype at = path.indexOf(folder); at >= 0; at = path.indexOf(folder, at + 1)) {
        const qsizetype end = at + folder.size();
        // With folder "Documents/Inbox", "/x/MyDocuments/Inbox" fails here because 'y' precedes
        // the match. A folder beginning with '/' brings its own boundary, so it may also match
        // further along the path.
        const bool startsComponent = at == 0 || path[at - 1] == u'/' || folder.startsWith(u'/');
        // With folder "/data/app", "/data/app2/x" fails here: the match ends at index 9, where '2'
        // stands instead of a slash.
        const bool endsComponent = end == path.size() || path[end] == u'/';
        if (startsComponent && endsComponent)
            return at;
    }
    return -1;
}

// `name` below `folder`, or none when the name is empty, absolute or leads out of the folder.
std::optional<QString> below(const QString& folder, const QString& name) {
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return std::nullopt;
    // Cleaning folds inner ".." parts, so a climb can show only at the front: "a/../b" becomes "b"
    // and passes, "a/../../b" becomes "../b" and is refused.
    const QString cleaned = QDir::cleanPath(name);
    if (cleaned == u"." || cleaned == u".." || cleaned.startsWith(QLatin1String("../")))
        return std::nullopt;
    return folder + u'/' + cleaned;
}

// Tests the direct parent only: "Inbox/x" matches "Inbox", while "Inbox" alone and "Inbox/x/y" do
// not.
bool lastButOneComponentIs(const QString& path, QStringView name) {
    const QStringList parts = QDir::cleanPath(path).split(u'/');
    return parts.size() >= 2 && parts[parts.size() - 2] == name;
}

// One item to a free place: a rename where it can be done, else (another file system) a copy.
bool moveItem(const QString& from, const QString& to) {
    if (QDir().rename(from, to))
        return true;
    // QFile::rename can fall back to copying and removing a file, but not a folder; a real folder
    // that cannot be renamed is left to moveTree.
    return !isRealFolder(from) && QFile::rename(from, to);
}

void removeEmptyFolders(const QString& root, QStringList folders) {
    // Descending order puts "a/b" before "a", so children go before their parents. rmdir refuses a
    // folder that still has entries, so nothing but empty folders disappears.
    std::sort(folders.begin(), folders.end(), std::greater<>());
    for (const QString& folder : folders)
        QDir(root).rmdir(folder);
    QDir().rmdir(root);
}

// Moves a whole folder to a free place. Across file systems entry by entry; when one entry
// fails, the ones already moved go back and the target folders made for them are removed.
bool moveTree(const QString& from, const QString& to) {
    // A rename does not create missing parents, so they must exist before it is tried.
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (QDir().rename(from, to))
        return true;
    // Links to folders land among the items and are moved as links.
    QStringList folders, items;
    for (const QString& entry : relativeEntries(from, kAllEntries))
        (isRealFolder(from + u'/' + entry) ? folders : items) << entry;
    if (!QDir().mkpath(to))
        return false;
    // All folders are made before the first item moves, so each item finds its parent and empty
    // folders are carried over too.
    for (const QString& folder : folders)
        QDir(to).mkpath(folder);
    QStringList moved;
    for (const QString& item : items) {
        if (!moveItem(from + u'/' + item, to + u'/' + item)) {
            // The source folders still stand at this point, so each moved item can return to its
            // old place.
            for (auto it = moved.crbegin(); it != moved.crend(); ++it)
                moveItem(to + u'/' + *it, from + u'/' + *it);
            removeEmptyFolders(to, folders);
            return false;
        }
        moved << item;
    }
    // Source folders go last, once no item can fail any more; removing them earlier would leave
    // the way back without targets.
    removeEmptyFolders(from, folders);
    return true;
}

} // namespace

QString pathInDocuments(const QString& component) {
    return appended(QDir::cleanPath(platform::DataFolder::documents()), component);
}

QString pathInLibrary(const QString& component) {
    return appended(library(), component);
}

QString pathInLibraryCaches(const QString& component) {
    return appended(library() + QStringLiteral("/Caches"), component);
}

QStringList subpathsInDocuments(const QString& subfolder) {
    return deepEntries(pathInDocuments(subfolder));
}

QStringList subpathsInLibrary(const QString& subfolder) {
    return deepEntries(pathInLibrary(subfolder));
}

QStringList subPathsInDirectory(const QString& folder) {
    return deepEntries(QDir::cleanPath(folder));
}

QStringList contentsFullPathOfDirectoryAtPath(const QString& folder) {
    QStringList paths;
    const QString base = QDir::cleanPath(folder);
    for (const QString& entry : QDir(base).entryList(kAllEntries, QDir::Name))
        paths << base + u'/' + entry;
    return paths;
}

// With home "/data/app", "/data/app/Documents/a.txt" becomes "/Documents/a.txt", leading slash
// kept. The home folder itself and paths outside it come back unchanged.
std::optional<QString> relatedFilePathForFullFilePath(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    const QString homeFolder = home();
    const qsizetype at = indexOfFolder(path, homeFolder);
    if (at >= 0 && at + homeFolder.size() < path.size())
        return path.mid(at + homeFolder.size());
    return path;
}

std::optional<QString> fullPathForRelatedFilePath(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    // A path that is already full passes through, so converting twice does no harm.
    if (isInAppHomePath(path))
        return path;
    QString relative = path;
    // below() refuses absolute names, so the slash that relatedFilePathForFullFilePath leaves in
    // front must go first. A path of slashes alone means the home folder.
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    if (relative.isEmpty())
        return home();
    return below(home(), relative);
}

bool isInAppHomePath(const QString& path) {
    return indexOfFolder(path, home()) >= 0;
}

bool isInInboxPath(const QString& path) {
    return indexOfFolder(path, QStringLiteral("Documents/Inbox")) >= 0;
}

bool isDocumentPath(const QString& path) {
    if (path.isEmpty())
        return false;
    // Cleaning drops a trailing slash, which would otherwise leave the file name empty. The
    // comparison is textual and matches the Documents folder itself, not entries in it.
    const QFileInfo given(QDir::cleanPath(path));
    const QFileInfo documents(pathInDocuments());
    return given.path() == documents.path() && given.fileName() == documents.fileName();
}

bool isDirectory(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// True for folders as well. A dangling link counts as absent here, although occupied() reports it.
bool isFileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool deleteFileAtPath(const QString& path) {
    if (path.isEmpty() || !occupied(path))
        return false;
    // Recursion is kept for real folders; a link to one goes to QFile::remove, which takes away
    // just the link.
    if (isRealFolder(path))
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// No folders are created on the way: for the new name "a/b", "a" must already exist beside the
// item.
bool renameFile(const QString& path, const QString& newName) {
    const auto target = below(QFileInfo(path).absolutePath(), newName);
    if (!target || !occupied(path) || occupied(*target))
        return false;
    return moveItem(path, *target);
}

bool renameFolder(const QString& folder, const QString& newName) {
    if (lastButOneComponentIs(newName, u"Inbox"))
        return false;
    // Cleaned first because "/a/b/" would otherwise give "/a/b" as its parent instead of "/a".
    const auto target = below(QFileInfo(QDir::cleanPath(folder)).absolutePath(), newName);
    if (!target || !isRealFolder(folder) || occupied(*target))
        return false;
    return moveTree(QDir::cleanPath(folder), *target);
}

bool moveFile(const QString& from, const QString& to) {
    if (from.isEmpty() || to.isEmpty() || !occupied(from) || occupied(to))
        return false;
    return moveItem(from, to);
}

bool moveFolder(const QString& from, const QString& to) {
    if (from.isEmpty() || to.isEmpty() || lastButOneComponentIs(to, u"Inbox") || occupied(to) ||
        !isRealFolder(from))
        return false;
    // Absolute forms let a relative and a full path be compared. Moving "/a/b" to "/a/b/c" matches
    // at index 0 and is refused; "/a/bc" does not match and goes on.
    const QString source = QFileInfo(from).absoluteFilePath();
    const QString target = QFileInfo(to).absoluteFilePath();
    // A folder cannot be moved into itself.
    if (indexOfFolder(target, source) == 0)
        return false;
    return moveTree(source, target);
}

QString renameFileNameForDestFilePath(const QString& path) {
    if (!occupied(path))
        return path;
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot at either end marks no extension: ".profile" becomes ".profile(1)" and "notes."
    // becomes "notes.(1)". Just the last dot counts, so "a.tar.gz" becomes "a.tar(1).gz".
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    const QString stem = hasExtension ? name.left(dot) : name;
    const QString suffix = hasExtension ? name.mid(dot) : QString();
    for (int counter = 1;; ++counter) {
        const QString candidate =
            info.path() + u'/' + QStringLiteral("%1(%2)%3").arg(stem).arg(counter).arg(suffix);
        if (!occupied(candidate))
            return candidate;
    }
}

quint64 freeDiskSpaceInBytes() {
    const QStorageInfo storage(platform::DataFolder::documents());
    const qint64 free = storage.isValid() ? storage.bytesFree() : -1;
    // The unknown size becomes the largest value, so a caller comparing it with a needed size sees
    // room, not a full disk.
    return free < 0 ? std::numeric_limits<quint64>::max() : quint64(free);
}

// Meant for a name without extension: any dot is refused, so "a.txt" fails, as do "." and "..".
bool isFileNameLegal(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'.');
}

// Checks for ASCII alone: blanks and control characters pass, while "é" (233) fails.
bool isPasswordLegal(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128; });
}

bool judgeTextFieldInputCStringASCII(char16_t code) {
    const char* label = nullptr;
    if (code >= u'A' && code <= u'Z')
        label = "A-Z: %d";
    else if (code >= u'a' && code <= u'z')
        label = "a-z :%d";
    else if (code >= u'0' && code <= u'9')
        label = "0-9 :%d";
    if (!label)
        return false;
    // The label doubles as the format string: 'B' logs "A-Z: 66".
    qDebug().noquote() << QString::asprintf(label, int(code));
    return true;
}

} // namespace NSFileManager
