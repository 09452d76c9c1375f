/*
 * Turns the bytes of a strings file into a table of keys and values. The bytes are decoded to
 * text, which Parser walks with a single cursor and a line counter, reading entries of the form
 * key = value; and skipping blanks and comments between tokens. A syntax error is thrown as a
 * Fault and caught in `parse`, which reports it with the line reached and returns the entries
 * stored so far. Reading from a path adds only the file access and the logging.
 */
#include "platform/foundation/StringsTable.h"

#include "platform/foundation/Log.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace platform {
namespace {

Q_LOGGING_CATEGORY(lcStrings, "parlune.strings")

std::optional<QString> decode(const QByteArray& bytes) {
    QStringDecoder::Encoding encoding = QStringDecoder::Utf8;
    if (bytes.startsWith("\xFF\xFE"))
        encoding = QStringDecoder::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF"))
        encoding = QStringDecoder::Utf16BE;
    QStringDecoder decoder(encoding, QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    // ConvertInitialBom makes the decoder keep the byte order mark as a character. Left in place,
    // it would be neither a blank nor a word character, and the first key would fail to parse.
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    return text;
}

struct Fault {
    QString what;
};

class Parser {
public:
    explicit Parser(const QString& text) : s_(text) {}

    void run(QHash<QString, QString>& table, QStringList* duplicateKeys) {
        for (;;) {
            skipBlank();
            if (atEnd())
                return;
            const QString key = token(u"a key");
            skipBlank();
            // An entry without "=" stands for itself: Cancel; stores "Cancel" under "Cancel".
            QString value = key;
            if (peek() == u'=') {
                ++i_;
                skipBlank();
                value = token(u"a value");
                skipBlank();
            }
            expect(u';');
            // The later value replaces the earlier one. A key is listed once per repeat, so one
            // that occurs three times is listed twice.
            if (duplicateKeys && table.contains(key))
                duplicateKeys->append(key);
            table.insert(key, value);
        }
    }

    int line() const { return line_; }

private:
    bool atEnd() const { return i_ >= s_.size(); }
    // Past the end this gives a null character, which matches none of the marks the parser looks
    // for.
    QChar peek() const { return atEnd() ? QChar() : s_[i_]; }

    // Needs a character left to read. Newlines must be passed through here to be counted; the
    // places that move `i_` directly step over characters known to be something else.
    QChar next() {
        const QChar c = s_[i_++];
        if (c == u'\n')
            ++line_;
        return c;
    }

    [[noreturn]] void fail(const QString& what) { throw Fault{what}; }

    void expect(QChar c) {
        if (peek() != c)
            fail(QStringLiteral("expected '%1'").arg(c));
        ++i_;
    }

    void skipBlank() {
        while (!atEnd()) {
            if (peek().isSpace()) {
                next();
            } else if (s_.mid(i_, 2) == u"//") {
                while (!atEnd() && peek() != u'\n')
                    next();
            } else if (s_.mid(i_, 2) == u"/*") {
                const qsizetype end = s_.indexOf(u"*/", i_ + 2);
                if (end < 0)
                    fail(QStringLiteral("unterminated comment"));
                // Stepped through rather than jumped over, so the lines inside the comment are
                // counted.
                while (i_ < end + 2)
                    next();
            } else {
                return;
            }
        }
    }

    // The slash belongs to words, so a//b is one word and starts no comment.
    static bool isWordChar(QChar c) {
        return c.isLetterOrNumber() || QStringView(u"_$+/:.-").contains(c);
    }

    QString token(QStringView what) {
        if (peek() == u'"')
            return quoted();
        QString word;
        while (!atEnd() && isWordChar(peek()))
            word += next();
        if (word.isEmpty())
            fail(QStringLiteral("expected ") + what.toString());
        return word;
    }

    QString quoted() {
        ++i_;
        QString out;
        for (;;) {
            if (atEnd())
                fail(QStringLiteral("unterminated string"));
            const QChar c = next();
            if (c == u'"')
                return out;
            if (c != u'\\') {
                out += c;
                continue;
            }
            if (atEnd())
                fail(QStringLiteral("unterminated string"));
            const QChar e = next();
            switch (e.unicode()) {
            case 'n':
                out += u'\n';
                break;
            case 't':
                out += u'\t';
                break;
            case 'r':
                out += u'\r';
                break;
            case '0':
                out += QChar(0);
                break;
            // Both forms take exactly four digits and give one UTF-16 unit, so a character beyond
            // U+FFFF needs two escapes, one for each surrogate.
            case 'u':
            case 'U':
                out += QChar(hex4());
                break;
            default: // \" \\ \' and any other character stand for themselves
                out += e;
                break;
            }
        }
    }

    char16_t hex4() {
        const QString digits = s_.mid(i_, 4);
        // Checked by hand because `toUShort` in base 16 would also take a text such as "0x1f".
        // Near the end of the text `mid` returns fewer than four characters, which the size test
        // catches.
        const bool ok =
            digits.size() == 4 && std::all_of(digits.begin(), digits.end(), [](QChar c) {
                return QStringView(u"0123456789abcdefABCDEF").contains(c);
            });
        if (!ok)
            fail(QStringLiteral("expected four hex digits after \\u"));
        i_ += 4;
        return char16_t(digits.toUShort(nullptr, 16));
    }

    // A reference, so the text must outlive the parser.
    const QString& s_;
    qsizetype i_ = 0;
    int line_ = 1;
};

} // namespace

QHash<QString, QString> StringsTable::parse(const QByteArray& bytes, QString* error,
                                            QStringList* duplicateKeys) {
    // Cleared first, so an empty error afterwards means the whole text was parsed. `duplicateKeys`
    // is only appended to and keeps what it held.
    if (error)
        error->clear();
    QHash<QString, QString> table;
    const std::optional<QString> text = decode(bytes);
    if (!text) {
        if (error)
            *error = QStringLiteral("line 1: not valid UTF-8 or UTF-16 text");
        return table;
    }
    Parser parser(*text);
    try {
        parser.run(table, duplicateKeys);
    } catch (const Fault& fault) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(parser.line()).arg(fault.what);
    }
    return table;
}

QHash<QString, QString> StringsTable::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStrings) << "cannot read" << path << file.errorString();
        return {};
    }
    QString error;
    QHash<QString, QString> table = parse(file.readAll(), &error);
    if (!error.isEmpty())
        qCWarning(lcStrings).noquote()
            << path << error << QStringLiteral("- kept %1 entries").arg(table.size());
    return table;
}

} // namespace platform
