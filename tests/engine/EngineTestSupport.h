/*
 * Makes failed engine comparisons readable and gives tests a fixture that resets the shared
 * element table.
 */
#pragma once

#include "engine/MSElementTable.h"
#include "engine/NSError.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds PrintTo by the argument's type, so the overloads stand in the global namespace.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << text.toStdString();
}
inline void PrintTo(const NSRange& range, std::ostream* os) {
    *os << "(" << range.location << ", " << range.length << ")";
}

// Leaves the shared element table as it was made, whatever a test changed in it.
class EngineTableTest : public ::testing::Test {
protected:
    // A reference to the one shared table, so changes made through it also reach the parser.
    MSElementTable& table = MSElementTable::defaultTable();

    void TearDown() override {
        // An unset map is filled with the defaults on next use, whereas an empty map would stay
        // empty.
        table.setOperatorTable(std::nullopt);
        table.setConstantTable(std::nullopt);
        table.setConflictOperatorDict(std::nullopt);
        table.setOperatorSearchType(MSElementTable::SearchByName |
                                    MSElementTable::SearchByShowName);
    }
};
