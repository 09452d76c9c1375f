#include "support/StringsTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace {

class Reader {
public:
    explicit Reader(const QString& text) : text_(text) {}

    bool atEnd() {
        skipBlanksAndComments();
        return pos_ >= text_.size();
    }

    bool expect(QChar c) {
        skipBlanksAndComments();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return fail(QStringLiteral("expected '%1'").arg(c));
    }

    bool quoted(QString& out) {
        skipBlanksAndComments();
        if (pos_ >= text_.size() || text_[pos_] != u'"')
            return fail(QStringLiteral("expected a quoted text"));
        ++pos_;
        out.clear();
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_++];
            if (c == u'"')
                return true;
            if (c != u'\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size())
                break;
            const QChar e = text_[pos_++];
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
            case 'U':
            case 'u': {
                bool ok = false;
                const uint code = text_.mid(pos_, 4).toUInt(&ok, 16);
                if (!ok || text_.mid(pos_, 4).size() != 4)
                    return fail(QStringLiteral("bad \\u escape"));
                out += QChar(char16_t(code));
                pos_ += 4;
                break;
            }
            default:
                out += e;
            }
        }
        return fail(QStringLiteral("unterminated quoted text"));
    }

    bool fail(const QString& why) {
        if (error_.isEmpty())
            error_ = QStringLiteral("line %1: %2").arg(text_.left(pos_).count(u'\n') + 1).arg(why);
        return false;
    }

    QString error() const { return error_; }

private:
    void skipBlanksAndComments() {
        while (pos_ < text_.size()) {
            if (text_[pos_].isSpace()) {
                ++pos_;
            } else if (text_.mid(pos_, 2) == u"/*") {
                const qsizetype end = text_.indexOf(u"*/", pos_ + 2);
                pos_ = end < 0 ? text_.size() : end + 2;
            } else if (text_.mid(pos_, 2) == u"//") {
                const qsizetype end = text_.indexOf(u'\n', pos_);
                pos_ = end < 0 ? text_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    const QString& text_;
    qsizetype pos_ = 0;
    QString error_;
};

} // namespace

StringsTable StringsTable::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        StringsTable table;
        table.error = QStringLiteral("cannot open %1").arg(path);
        return table;
    }
    return parse(file.readAll());
}

StringsTable StringsTable::parse(const QByteArray& bytes) {
    StringsTable table;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    table.validUtf8 = !utf8.hasError();

    Reader reader(text);
    while (!reader.atEnd()) {
        QString key, value;
        if (!reader.quoted(key) || !reader.expect(u'=') || !reader.quoted(value) ||
            !reader.expect(u';'))
            break;
        if (table.entries.contains(key))
            table.duplicateKeys << key;
        table.entries.insert(key, value);
    }
    table.error = reader.error();
    return table;
}

QStringList formatPlaceholders(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("%(?:(\\d+)\\$)?[-+#0]*\\d*(?:\\.\\d+)?(hh|h|ll|l|q|z|t|j|L)?([@"
                       "dDiuUxXoOfFeEgGcCsSpaA%])"));
    QList<std::pair<int, QString>> found;
    int next = 1;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(3) == u"%")
            continue;
        const int position = m.captured(1).isEmpty() ? next++ : m.captured(1).toInt();
        found.append({position, m.captured(2) + m.captured(3)});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList out;
    for (const auto& [position, conversion] : found)
        out << QStringLiteral("%1$%2").arg(position).arg(conversion);
    return out;
}
