/*
 * Loads two font names at size 65 and checks that each resolves to the expected family, style and
 * characters.
 */
#include "platform/ui/Font.h"

#include <QFontInfo>
#include <QRawFont>
#include <gtest/gtest.h>

// The LED display's two fonts: one seven-segment family, a regular and a bold face.
TEST(DigitalFontsTest, BothNamesLoadTheirFace) {
    const struct {
        const char* name;
        const char* style;
    } faces[] = {{"DS-Digital", "Regular"}, {"DS-Digital-Bold", "Bold"}};
    for (const auto& face : faces) {
        SCOPED_TRACE(face.name);
        const std::optional<QFont> font = platform::Font::named(face.name, 65);
        // Stops the test here on an unknown name, because the optional is dereferenced next.
        ASSERT_TRUE(font);
        EXPECT_NEAR(platform::Font::size(*font), 65, 0.01);
        // QFontInfo describes the face really matched, not the one asked for, so a substituted
        // font fails the checks below.
        const QFontInfo info(*font);
        EXPECT_EQ(info.family(), "DSEG7 Classic");
        EXPECT_EQ(info.styleName(), face.style);
        const QRawFont raw = QRawFont::fromFont(*font);
        for (QChar c : QStringLiteral("0123456789.-E"))
            EXPECT_TRUE(raw.supportsCharacter(c)) << c.toLatin1();
    }
}
