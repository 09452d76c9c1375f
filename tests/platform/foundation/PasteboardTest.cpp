/*
 * Follows the shared pasteboard from its built-in memory store to a supplied backend and back.
 * Text goes to whichever store is active, and the memory text survives the switch.
 */
#include "platform/foundation/Pasteboard.h"

#include <gtest/gtest.h>

using platform::Pasteboard;

namespace {

// Writes through to a string owned by the test, which must outlive the backend.
class RecordingBackend : public Pasteboard::Backend {
public:
    explicit RecordingBackend(QString* store) : store_(store) {}
    QString text() const override { return *store_; }
    void setText(const QString& text) override { *store_ = text; }

private:
    QString* store_;
};

TEST(Pasteboard, KeepsTextInMemoryUntilGivenABackend) {
    Pasteboard& board = Pasteboard::general();
    EXPECT_EQ(&board, &Pasteboard::general());
    EXPECT_TRUE(board.usesMemory());
    board.setString("12+3=15");
    EXPECT_EQ(board.string(), "12+3=15");

    QString system = "from elsewhere";
    board.setBackend(std::make_unique<RecordingBackend>(&system));
    EXPECT_FALSE(board.usesMemory());
    EXPECT_EQ(board.string(), "from elsewhere");
    board.setString("7");
    EXPECT_EQ(system, "7");

    // Detaching also ends the use of the local string before it goes out of scope.
    board.setBackend(nullptr);
    EXPECT_EQ(board.string(), "12+3=15") << "the memory pasteboard kept its own text";
    // The pasteboard is shared by the process, so its text is cleared for later tests.
    board.setString("");
}

} // namespace
