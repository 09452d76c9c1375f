#include "LanguageScreenFixture.h"
#include "calculator/OXLOClassicCalcViewController.h"
#include "calculator/QVCaculatorViewController.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/foundation/Bundle.h"
#include "platform/services/SimulatedAdScreen.h"
#include "platform/ui/Font.h"
#include "support/Drawing.h"
#include "support/StringsTable.h"

#include <QDir>
#include <QDirIterator>
#include <QGlyphRun>
#include <QTextLayout>

namespace {

// What a failure adds: a box stands where the machine lacks a font.
constexpr char kFontsHint[] = " (scripts/install-deps installs the fonts the program needs)";

// The characters that are drawn as glyphs: blanks and control and format characters take no
// ink of their own.
QList<char32_t> inkedCharacters(const QString& text) {
    QList<char32_t> characters;
    for (const char32_t character : text.toUcs4()) {
        const QChar::Category category = QChar::category(character);
        if (!QChar::isSpace(character) && category != QChar::Other_Control &&
            category != QChar::Other_Format && !characters.contains(character))
            characters.append(character);
    }
    return characters;
}

// Whether Qt's text layout, with its font fallback, finds a glyph for every character of `text`
// in `font`: a character no installed font has is drawn as the missing-glyph box, glyph 0.
bool laidOutWhole(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns())
        if (run.glyphIndexes().contains(0))
            return false;
    return true;
}

// The characters of `text` drawn as boxes in any of `fonts`, each with its code point; empty
// when every one has its glyph in each.
QString boxes(const QString& text, const QList<QFont>& fonts) {
    const QList<char32_t> characters = inkedCharacters(text);
    const QString inked = QString::fromUcs4(characters.constData(), characters.size());
    QStringList missing;
    for (const QFont& font : fonts) {
        if (laidOutWhole(inked, font))
            continue;
        for (const char32_t character : characters) {
            const QString alone = QString::fromUcs4(&character, 1);
            const QString named = QStringLiteral("%1 (U+%2)")
                                      .arg(alone)
                                      .arg(uint(character), 4, 16, QLatin1Char('0'));
            if (!missing.contains(named) && !laidOutWhole(alone, font))
                missing << named;
        }
    }
    return missing.join(QStringLiteral(", "));
}

// The languages the program has texts for: the folders of its main table.
std::vector<std::string> languages() {
    std::vector<std::string> found;
    const QDir bundle(platform::Bundle::resourcesRoot() + QStringLiteral("/Localize.bundle"));
    for (const QString& folder : bundle.entryList({QStringLiteral("*.lproj")}, QDir::Dirs))
        found.push_back(folder.chopped(6).toStdString());
    return found;
}

// Every localisation table of one language, wherever among the resources it lies.
QStringList tablesOf(const QString& language) {
    QStringList tables;
    QDirIterator files(platform::Bundle::resourcesRoot(), {QStringLiteral("*.strings")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains(QStringLiteral("/%1.lproj/").arg(language)))
            tables << path;
    }
    return tables;
}

// A phone window in one of the program's languages, offline, so that its screens draw what a
// person without a network sees as well.
class GlyphCoverage : public LanguageScreenTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        LanguageScreenTest::SetUp();
        useLanguage(GetParam().c_str());
        config().setInternetConnected(false);
    }
    // Every text the window draws now has its glyphs in the font it is drawn in.
    void expectEveryDrawnTextWhole(const char* screen) {
        const Drawing drawing = Drawing::of(window.get());
        EXPECT_FALSE(drawing.texts.isEmpty()) << screen;
        for (const Drawing::Text& text : drawing.texts) {
            const QString missing = boxes(text.text, QList<QFont>{text.font});
            EXPECT_TRUE(missing.isEmpty())
                << screen << ": \"" << text.text.toStdString() << "\" in "
                << text.font.toString().toStdString() << " has no glyph for "
                << missing.toStdString() << kFontsHint;
        }
    }
};

TEST_P(GlyphCoverage, EveryTableTextHasItsGlyphsInTheProgramsFont) {
    const QStringList tables = tablesOf(QString::fromStdString(GetParam()));
    ASSERT_GE(tables.size(), 5);
    // The program's text font in every weight its screens use.
    QList<QFont> fonts;
    for (const QFont::Weight weight : {QFont::Light, QFont::Normal, QFont::DemiBold, QFont::Bold})
        fonts << platform::Font::system(17, weight);
    for (const QString& path : tables) {
        QString texts;
        for (const QString& text : StringsTable::read(path).entries)
            texts += text;
        const QString missing = boxes(texts, fonts);
        EXPECT_TRUE(missing.isEmpty())
            << path.toStdString() << " has no glyph for " << missing.toStdString() << kFontsHint;
    }
}

TEST_P(GlyphCoverage, EveryTextTheScreensDrawHasItsGlyphs) {
    const auto look = [this](const char* screen) { expectEveryDrawnTextWhole(screen); };
    visitSettingsScreens(look);
    visitPrompts(look);

    QVSkinUtil::selectSkinType(0);
    show(std::make_shared<QVCaculatorViewController>());
    look("colour-skin calculator");
    QVSkinUtil::selectSkinType(8);
    show(std::make_shared<OXLOClassicCalcViewController>());
    look("themed calculator");
    show(platform::SimulatedAdScreen::make(platform::AdNetwork::Tencent,
                                           platform::AdKind::Interstitial));
    look("full-screen ad");
}

INSTANTIATE_TEST_SUITE_P(
    ProgramLanguages, GlyphCoverage, testing::ValuesIn(languages()),
    [](const testing::TestParamInfo<std::string>& info) {
        return QString::fromStdString(info.param).replace(u'-', u'_').toStdString();
    });

} // namespace
