/*
 * Moves the keyboard focus with Tab on each skin and checks that the focus frame surrounds the
 * focused key in that skin's colours, follows the focus and disappears on a mouse click. The
 * expected colours come from the skin's own tables, while the actual ones are read from a picture
 * of the window.
 */
#include "KeyboardScreenFixture.h"
#include "calculator/QVCaculatorViewController.h"
#include "calculator/themes/OXLOCalcThemeTypesCreator.h"
#include "support/WindowKeyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusFrame>
#include <QImage>
#include <QTest>

namespace {

// Each of the fourteen looks, by skin number.
class FocusRingOnEveryLook : public KeyboardScreenTest,
                             public ::testing::WithParamInterface<qint64> {
protected:
    void SetUp() override {
        KeyboardScreenTest::SetUp();
        showSkin(GetParam());
    }

    // Skins from 8 on are themes, numbered from 0 in their own table: skin 8 is theme 0 and skin
    // 10 is theme 2.
    bool themed() const { return GetParam() >= 8; }
    QColor ringColor() const {
        return themed()
                   ? OXLOCalcThemeTypesCreator::createThemeForType(GetParam() - 8)->focusRingColor()
                   : QVSkinUtil::focusRingColorForType(GetParam());
    }
    QColor haloColor() const {
        return themed()
                   ? OXLOCalcThemeTypesCreator::createThemeForType(GetParam() - 8)->focusHaloColor()
                   : QVSkinUtil::focusHaloColorForType(GetParam());
    }
    // Grabs the whole window and not the control, because the frame is a widget of its own and
    // would be absent from a picture of the key.
    QColor pixelOf(QWidget* control, QPoint at) const {
        const QImage shot = window->grab().toImage();
        return QColor(shot.pixel(control->mapTo(window.get(), at)));
    }
};

TEST_P(FocusRingOnEveryLook, TabRingsTheFocusedKeyInTheLooksColoursAndAClickPutsItAway) {
    typeIntoWindow(window.get(), QStringLiteral("\t"));
    auto* key = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    ASSERT_NE(key, nullptr) << "Tab moves the focus to a key";
    // Pending events are handled first, so that the frame is in place before it is examined.
    QCoreApplication::processEvents();
    auto* ring = window->findChild<QFocusFrame*>();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->widget(), key);
    // The halo on the key's outer edge, the ring just inside it, at half the key's height.
    EXPECT_EQ(pixelOf(key, QPoint(0, key->height() / 2)).rgb(), haloColor().rgb());
    EXPECT_EQ(pixelOf(key, QPoint(2, key->height() / 2)).rgb(), ringColor().rgb());
    // With equal colours the two pixel checks could not tell halo from ring.
    EXPECT_NE(ringColor(), haloColor());

    typeIntoWindow(window.get(), QStringLiteral("\t"));
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, key);
    EXPECT_EQ(ring->widget(), next) << "the ring follows the focus";

    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_FALSE(ring->isVisible()) << "no ring while the mouse is in use";
}

INSTANTIATE_TEST_SUITE_P(Looks, FocusRingOnEveryLook,
                         ::testing::ValuesIn(QVSkinUtil::allSkinTypes()));

} // namespace
