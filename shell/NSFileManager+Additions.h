#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// File helpers of the shell. The application's home folder is the data folder; Documents lies
// in it, and so do Library and Library/Caches. A category on a platform class becomes a
// namespace named after that class; receivers that play no part are dropped.
namespace NSFileManager {

// The folder, with `component` appended when one is given.
QString pathInDocuments(const QString& component = {});
QString pathInLibrary(const QString& component = {});
QString pathInLibraryCaches(const QString& component = {});

// Every entry below the folder at any depth (hidden ones too), as full paths, sorted.
QStringList subpathsInDocuments(const QString& subfolder = {});
QStringList subpathsInLibrary(const QString& subfolder = {});
QStringList subPathsInDirectory(const QString& folder);
// The entries directly inside the folder as full paths, sorted; empty when it cannot be read.
QStringList contentsFullPathOfDirectoryAtPath(const QString& folder);

// A path inside the home folder to the part after the home folder, and back. The home folder
// counts only as whole path components, so a sibling such as "<home>2/x" is not inside it.
std::optional<QString> relatedFilePathForFullFilePath(const QString& path);
// None for an empty path and for one that would lead out of the home folder.
std::optional<QString> fullPathForRelatedFilePath(const QString& path);
bool isInAppHomePath(const QString& path);
bool isInInboxPath(const QString& path);
bool isDocumentPath(const QString& path);

bool isDirectory(const QString& path);
bool isFileExists(const QString& path);
// Removes a file, a link or a whole folder.
bool deleteFileAtPath(const QString& path);

// Renames within the item's own folder. The new name may name a subfolder ("a/b") but must stay
// below that folder: absolute names and names that climb out with ".." are refused.
bool renameFile(const QString& path, const QString& newName);
// Folder moves are all or nothing: when any entry cannot be moved, every entry moved so far goes
// back, the source stays whole and the answer is false.
bool renameFolder(const QString& folder, const QString& newName);
bool moveFile(const QString& from, const QString& to);
bool moveFolder(const QString& from, const QString& to);

// `path` when it is free, else the first free "name(1).ext", "name(2).ext", ... beside it.
QString renameFileNameForDestFilePath(const QString& path);

// Free bytes of the file system that holds the data folder; all bits set when unknown.
quint64 freeDiskSpaceInBytes();

bool isFileNameLegal(const QString& name);
bool isPasswordLegal(const QString& text);
// True for A-Z, a-z and 0-9 (each logged with its code).
bool judgeTextFieldInputCStringASCII(char16_t code);

} // namespace NSFileManager
