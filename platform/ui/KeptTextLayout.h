#pragma once

#include <QFont>
#include <QStaticText>
#include <QString>

namespace platform {

// Plain text laid out once and drawn from that layout while its text, font, alignment and
// width stay: a widget repaints far more often than its text changes (a key's press look, a
// row that scrolls past).
class KeptTextLayout {
public:
    // `text` laid out in `font`, its lines aligned within `wrapWidth` by `alignment`'s
    // horizontal part; a negative width keeps the text on one line.
    const QStaticText& get(const QString& text, const QFont& font,
                           Qt::Alignment alignment = Qt::AlignLeft, double wrapWidth = -1);

private:
    QStaticText layout_;
    QFont font_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};

} // namespace platform
