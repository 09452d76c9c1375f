/*
 * Checks the path, listing, renaming, moving and deleting helpers against real files. The fixture
 * points DataFolder at a temporary home folder; tests build small trees there, call a helper and
 * read the disk back. Refused calls matter as much as successful ones: several tests confirm that
 * source and target are unchanged afterwards. A derived fixture adds a folder on a second file
 * system, which a plain rename cannot reach. The final test covers the character rules for names
 * and passwords and touches no files.
 */
#include "shell/NSFileManager+Additions.h"

#include "platform/foundation/DataFolder.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using platform::DataFolder;

class FileManagerAdditions : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test works with an empty
        // home path.
        ASSERT_TRUE(home_.isValid());
        DataFolder::setRoot(home_.path());
    }
    // Runs before home_ is destroyed, so DataFolder does not keep pointing at a deleted folder.
    void TearDown() override { DataFolder::resetRoot(); }

    QString home() const { return home_.path(); }

    // QFile does not create parent folders, so they are made first. The file is closed, and its
    // content flushed, when the function returns.
    static void write(const QString& path, const QByteArray& content = "x") {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The marker text keeps a missing file distinct from an empty one and shows up in the failure
    // message.
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // A sample tree with a hidden file and two levels of subfolders.
    static void makeTree(const QString& root) {
        write(root + "/a.txt", "a");
        write(root + "/.hidden", "h");
        write(root + "/sub/b.txt", "b");
        write(root + "/sub/deeper/c.txt", "c");
    }

    // Strips the root so that trees in different places can be compared, and keeps the order in
    // which the helper lists them.
    static QStringList treeOf(const QString& root) {
        QStringList relative;
        for (const QString& path : NSFileManager::subPathsInDirectory(root))
            relative << QDir(root).relativeFilePath(path);
        return relative;
    }

    // Deletes the folder and its content when the fixture is destroyed.
    QTemporaryDir home_;
};

TEST_F(FileManagerAdditions, FoldersLieInTheHomeFolder) {
    EXPECT_EQ(NSFileManager::pathInDocuments(), home() + "/Documents");
    EXPECT_EQ(NSFileManager::pathInDocuments("a/b.txt"), home() + "/Documents/a/b.txt");
    EXPECT_EQ(NSFileManager::pathInLibrary("x"), home() + "/Library/x");
    EXPECT_EQ(NSFileManager::pathInLibraryCaches(), home() + "/Library/Caches");

    // Only the Documents folder itself matches, with or without a trailing slash; paths inside it
    // do not.
    EXPECT_TRUE(NSFileManager::isDocumentPath(home() + "/Documents"));
    EXPECT_TRUE(NSFileManager::isDocumentPath(home() + "/Documents/"));
    EXPECT_FALSE(NSFileManager::isDocumentPath(home() + "/Documents/x"));
    EXPECT_FALSE(NSFileManager::isDocumentPath(home() + "/Library"));
    EXPECT_FALSE(NSFileManager::isDocumentPath(""));
}

TEST_F(FileManagerAdditions, RelatedPathsCountTheHomeFolderOnlyAsWholeComponents) {
    const QString h = home();
    // The home folder is also found in the middle of a path, and the part after it is returned.
    // The home folder alone has no such part and comes back unchanged, as does a path that merely
    // starts with the same characters.
    const struct {
        QString full;
        std::optional<QString> related;
    } toRelated[] = {
        {h + "/Documents/a.txt", "/Documents/a.txt"},
        {"/mirror" + h + "/Documents/a.txt", "/Documents/a.txt"},
        {h, h},
        {h + "2/x", h + "2/x"},
        {"/elsewhere/x", "/elsewhere/x"},
        {"", std::nullopt},
    };
    for (const auto& c : toRelated)
        EXPECT_EQ(NSFileManager::relatedFilePathForFullFilePath(c.full), c.related)
            << c.full.toStdString();

    // The leading slash is optional, and a path already inside the home folder is kept.
    // "Documents/../../outside" goes one level down and two up, so it leaves the home folder and
    // yields nothing.
    const struct {
        QString related;
        std::optional<QString> full;
    } toFull[] = {
        {"/Documents/a.txt", h + "/Documents/a.txt"},
        {"Documents/a.txt", h + "/Documents/a.txt"},
        {h + "/x", h + "/x"},
        {"/", h},
        {"../outside", std::nullopt},
        {"Documents/../../outside", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : toFull)
        EXPECT_EQ(NSFileManager::fullPathForRelatedFilePath(c.related), c.full)
            << c.related.toStdString();

    EXPECT_TRUE(NSFileManager::isInAppHomePath(h + "/Documents"));
    EXPECT_FALSE(NSFileManager::isInAppHomePath(h + "2"));
    EXPECT_FALSE(NSFileManager::isInAppHomePath(""));
    // The path need not lie in the home folder, but Documents and Inbox must both match as whole
    // components.
    EXPECT_TRUE(NSFileManager::isInInboxPath("/x/Documents/Inbox/mail.pdf"));
    EXPECT_TRUE(NSFileManager::isInInboxPath("/x/Documents/Inbox"));
    EXPECT_FALSE(NSFileManager::isInInboxPath("/x/Documents/Inboxes/a"));
    EXPECT_FALSE(NSFileManager::isInInboxPath("/x/MyDocuments/Inbox"));
}

TEST_F(FileManagerAdditions, ListsEntriesDeepOrDirectWithFullPaths) {
    makeTree(NSFileManager::pathInDocuments("box"));
    const QString box = home() + "/Documents/box";
    // Hidden files are included, and each folder is followed directly by its own content.
    const QStringList deep = {box + "/.hidden",   box + "/a.txt",      box + "/sub",
                              box + "/sub/b.txt", box + "/sub/deeper", box + "/sub/deeper/c.txt"};
    EXPECT_EQ(NSFileManager::subPathsInDirectory(box), deep);
    EXPECT_EQ(NSFileManager::subpathsInDocuments("box"), deep);
    EXPECT_EQ(NSFileManager::subpathsInDocuments("box/sub"),
              (QStringList{box + "/sub/b.txt", box + "/sub/deeper", box + "/sub/deeper/c.txt"}));
    // Without an argument the listing starts at Documents itself, so box is its first entry.
    EXPECT_EQ(NSFileManager::subpathsInDocuments().first(), box);
    EXPECT_EQ(NSFileManager::contentsFullPathOfDirectoryAtPath(box),
              (QStringList{box + "/.hidden", box + "/a.txt", box + "/sub"}));
    // A missing folder lists as empty instead of failing.
    EXPECT_TRUE(NSFileManager::contentsFullPathOfDirectoryAtPath(box + "/none").isEmpty());
    EXPECT_TRUE(NSFileManager::subpathsInLibrary().isEmpty());
}

TEST_F(FileManagerAdditions, FreeNamesCountUpBeforeTheExtension) {
    const QString d = home();
    for (const char* name : {"b.txt", "b(1).txt", "notes", ".profile", "archive.tar.gz"})
        write(d + "/" + name);
    // The number goes before the last extension only, hence archive.tar(1).gz. A leading dot does
    // not start an extension, so .profile gets its number at the end. As b(1).txt is taken too,
    // b.txt moves on to 2.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"free.txt", "free.txt"},
        {"b.txt", "b(2).txt"},
        {"notes", "notes(1)"},
        {".profile", ".profile(1)"},
        {"archive.tar.gz", "archive.tar(1).gz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSFileManager::renameFileNameForDestFilePath(d + "/" + c.name),
                  d + "/" + c.expected);
}

TEST_F(FileManagerAdditions, RenamingAFileStaysInItsFolderAndNeverOverwrites) {
    const QString d = home();
    write(d + "/a.txt", "a");
    write(d + "/taken.txt", "t");
    QDir().mkpath(d + "/sub");

    // The new name is resolved against the file's own folder, and an existing file there blocks
    // the rename.
    EXPECT_FALSE(NSFileManager::renameFile(d + "/a.txt", "taken.txt"));
    EXPECT_EQ(read(d + "/taken.txt"), "t");
    // Each of these names is absolute, is empty, or leads to the folder itself or out of it;
    // "sub/../.." ends in the parent folder.
    for (const char* escaping : {"../a.txt", "/tmp/a.txt", "", ".", "sub/../.."})
        EXPECT_FALSE(NSFileManager::renameFile(d + "/a.txt", escaping)) << escaping;
    EXPECT_FALSE(NSFileManager::renameFile(d + "/missing.txt", "m.txt"));

    EXPECT_TRUE(NSFileManager::renameFile(d + "/a.txt", "b.txt"));
    EXPECT_EQ(read(d + "/b.txt"), "a");
    // A name may lead into a subfolder; sub was created above.
    EXPECT_TRUE(NSFileManager::renameFile(d + "/b.txt", "sub/c.txt"));
    EXPECT_EQ(read(d + "/sub/c.txt"), "a");

    EXPECT_FALSE(NSFileManager::moveFile(d + "/sub/c.txt", d + "/taken.txt"));
    EXPECT_TRUE(NSFileManager::moveFile(d + "/sub/c.txt", d + "/moved.txt"));
    EXPECT_EQ(read(d + "/moved.txt"), "a");
    EXPECT_FALSE(NSFileManager::isFileExists(d + "/sub/c.txt"));
}

TEST_F(FileManagerAdditions, RenamingAFolderMovesItsWholeContent) {
    const QString d = home();
    makeTree(d + "/old");
    QDir().mkpath(d + "/busy");

    EXPECT_FALSE(NSFileManager::renameFolder(d + "/old", "busy"));
    EXPECT_FALSE(NSFileManager::renameFolder(d + "/old", "Inbox/new"));
    EXPECT_FALSE(NSFileManager::renameFolder(d + "/old", "../new"));
    // A missing source must be noticed before anything is created at the target, which the next
    // line confirms.
    EXPECT_FALSE(NSFileManager::renameFolder(d + "/missing", "made"));
    EXPECT_FALSE(QFileInfo::exists(d + "/made"));
    // Four files and two folders make six entries, so the refused calls have taken nothing away.
    EXPECT_EQ(treeOf(d + "/old").size(), 6);

    EXPECT_TRUE(NSFileManager::renameFolder(d + "/old", "new"));
    EXPECT_FALSE(QFileInfo::exists(d + "/old"));
    EXPECT_EQ(treeOf(d + "/new"), (QStringList{".hidden", "a.txt", "sub", "sub/b.txt", "sub/deeper",
                                               "sub/deeper/c.txt"}));
    // Missing folders on the way to the new name are created.
    EXPECT_TRUE(NSFileManager::renameFolder(d + "/new", "nested/deeper/name"));
    EXPECT_EQ(read(d + "/nested/deeper/name/sub/deeper/c.txt"), "c");
}

TEST_F(FileManagerAdditions, MovingAFolderRefusesInboxTargetsAndItself) {
    const QString d = home();
    makeTree(d + "/src");
    EXPECT_FALSE(NSFileManager::moveFolder(d + "/src", d + "/Inbox/src"));
    // The target lies inside the source, so the folder would have to contain itself.
    EXPECT_FALSE(NSFileManager::moveFolder(d + "/src", d + "/src/inside"));
    EXPECT_FALSE(NSFileManager::moveFolder(d + "/missing", d + "/dst"));
    // Neither a nor a/b exists yet; the move creates them.
    EXPECT_TRUE(NSFileManager::moveFolder(d + "/src", d + "/a/b/dst"));
    EXPECT_EQ(read(d + "/a/b/dst/sub/b.txt"), "b");
    EXPECT_FALSE(QFileInfo::exists(d + "/src"));
}

// Adds a folder on another file system. The system's rename call fails between two file systems,
// so a folder move has to transfer its entries one by one.
class FileManagerAcrossFileSystems : public FileManagerAdditions {
protected:
    void SetUp() override {
        FileManagerAdditions::SetUp();
        struct stat here {
        }, there{};
        // Equal device numbers mean one shared file system. A plain rename would then succeed and
        // the tests would prove nothing, so they are skipped.
        if (!other_.isValid() || stat(home().toUtf8(), &here) != 0 ||
            stat(other_.path().toUtf8(), &there) != 0 || here.st_dev == there.st_dev)
            GTEST_SKIP() << "needs /dev/shm on a file system of its own";
    }

    // The six X characters are replaced by random ones, so parallel runs get separate folders.
    QTemporaryDir other_{"/dev/shm/parlune-test-XXXXXX"};
};

TEST_F(FileManagerAcrossFileSystems, MovesEntryByEntry) {
    makeTree(home() + "/src");
    EXPECT_TRUE(NSFileManager::moveFolder(home() + "/src", other_.path() + "/dst"));
    EXPECT_FALSE(QFileInfo::exists(home() + "/src"));
    EXPECT_EQ(treeOf(other_.path() + "/dst"), (QStringList{".hidden", "a.txt", "sub", "sub/b.txt",
                                                           "sub/deeper", "sub/deeper/c.txt"}));
    EXPECT_EQ(read(other_.path() + "/dst/sub/deeper/c.txt"), "c");
}

TEST_F(FileManagerAcrossFileSystems, PutsEverythingBackWhenOneEntryCannotMove) {
    const QString src = home() + "/src";
    makeTree(src);
    // A socket cannot be copied to another file system, and it sorts after the other entries.
    const QByteArray socketPath = (src + "/sub/zz.sock").toUtf8();
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address holds the path in a short fixed array. Requiring the path to be strictly shorter
    // leaves room for the terminating zero, which comes from the zeroed structure.
    ASSERT_LT(size_t(socketPath.size()), sizeof(address.sun_path));
    memcpy(address.sun_path, socketPath.constData(), socketPath.size());
    // Binding creates the socket's entry in the folder. Closing the descriptor afterwards does not
    // remove that entry, so it is still there for the move.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(fd);

    // The move fails at the socket, after the other entries have had their turn. The target must
    // be gone and the source complete again, including file contents.
    EXPECT_FALSE(NSFileManager::moveFolder(src, other_.path() + "/dst"));
    EXPECT_FALSE(QFileInfo::exists(other_.path() + "/dst"));
    EXPECT_EQ(treeOf(src), (QStringList{".hidden", "a.txt", "sub", "sub/b.txt", "sub/deeper",
                                        "sub/deeper/c.txt", "sub/zz.sock"}));
    EXPECT_EQ(read(src + "/a.txt"), "a");
}

TEST_F(FileManagerAdditions, ChecksAndDeletes) {
    const QString d = home();
    write(d + "/f.txt");
    makeTree(d + "/tree");
    // The link's target does not exist, so deleting has to act on the link itself.
    QFile::link(d + "/nowhere", d + "/dangling");

    EXPECT_TRUE(NSFileManager::isFileExists(d + "/f.txt"));
    EXPECT_TRUE(NSFileManager::isFileExists(d + "/tree"));
    EXPECT_FALSE(NSFileManager::isFileExists(""));
    EXPECT_TRUE(NSFileManager::isDirectory(d + "/tree"));
    EXPECT_FALSE(NSFileManager::isDirectory(d + "/f.txt"));
    EXPECT_FALSE(NSFileManager::isDirectory(d + "/none"));

    EXPECT_TRUE(NSFileManager::deleteFileAtPath(d + "/f.txt"));
    EXPECT_TRUE(NSFileManager::deleteFileAtPath(d + "/tree"));
    EXPECT_TRUE(NSFileManager::deleteFileAtPath(d + "/dangling"));
    // A second deletion finds nothing and reports failure.
    EXPECT_FALSE(NSFileManager::deleteFileAtPath(d + "/f.txt"));
    // exists() follows links and is false for a dangling one even while it is present, so
    // isSymLink() is asked too.
    for (const char* gone : {"/f.txt", "/tree", "/dangling"})
        EXPECT_FALSE(QFileInfo(d + gone).exists() || QFileInfo(d + gone).isSymLink()) << gone;

    // The amount varies by machine, so only the extremes are ruled out. The maximum is also what
    // -1 turns into as an unsigned number.
    const quint64 free = NSFileManager::freeDiskSpaceInBytes();
    EXPECT_GT(free, 0u);
    EXPECT_NE(free, std::numeric_limits<quint64>::max());
}

TEST(FileManagerNames, NamesPasswordsAndCharacters) {
    EXPECT_TRUE(NSFileManager::isFileNameLegal("notes"));
    EXPECT_FALSE(NSFileManager::isFileNameLegal("notes.txt"));
    EXPECT_FALSE(NSFileManager::isFileNameLegal("a/b"));
    EXPECT_FALSE(NSFileManager::isFileNameLegal(""));

    // Spaces and punctuation are accepted, while a letter outside ASCII or an empty password is
    // refused.
    EXPECT_TRUE(NSFileManager::isPasswordLegal("p@ss w0rd~"));
    EXPECT_FALSE(NSFileManager::isPasswordLegal(QString::fromUtf8("pässword")));
    EXPECT_FALSE(NSFileManager::isPasswordLegal(""));

    // The first and last character of each accepted range.
    for (char16_t c : {u'A', u'Z', u'a', u'z', u'0', u'9'})
        EXPECT_TRUE(NSFileManager::judgeTextFieldInputCStringASCII(c)) << int(c);
    // The direct neighbours of those ranges, such as "@" before "A" and "[" after "Z", catch a
    // bound that is off by one. A space and a letter outside ASCII are refused too.
    for (char16_t c : {u'@', u'[', u'`', u'{', u'/', u':', u' ', u'é'})
        EXPECT_FALSE(NSFileManager::judgeTextFieldInputCStringASCII(c)) << int(c);
}

} // namespace
