#pragma once

#include <QString>
#include <QtGlobal>

// Carries what can still be read of a damaged SQLite file into a new one. Each table is read
// in order of its row ids; where a page cannot be read, the read starts again at the first row
// id past it from which the table can be read, so that one bad page costs only the rows that
// only it leads to. The damaged file is opened read-only and not changed.
class DatabaseSalvage {
public:
    // Makes the database at `newPath` (which must not exist yet) with the tables of the file at
    // `damagedPath` and every row of them that can be read, leaving out the record layer's
    // derived tables, which it makes again. Answers the number of rows carried; 0 also when
    // nothing could be written.
    static qint64 carryReadableRows(const QString& damagedPath, const QString& newPath);
};
