/*
 * Checks that text passes both ways between the general pasteboard and the application clipboard
 * after installation.
 */
#include "platform/ui/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

using platform::Pasteboard;

namespace {

TEST(SystemClipboard, GeneralPasteboardReadsAndWritesTheApplicationClipboard) {
    platform::SystemClipboard::install();
    Pasteboard& board = Pasteboard::general();
    EXPECT_FALSE(board.usesMemory());

    board.setString("1+2=3");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1+2=3");
    QGuiApplication::clipboard()->setText("copied elsewhere");
    EXPECT_EQ(board.string(), "copied elsewhere");

    // Detaches the shared board from the clipboard again, so later users of it start in memory.
    board.setBackend(nullptr);
    EXPECT_TRUE(board.usesMemory());
}

} // namespace
