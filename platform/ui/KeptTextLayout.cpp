/*
 * Holds one QStaticText and lays it out again only when a request differs from the last.
 */
#include "platform/ui/KeptTextLayout.h"

#include <QTextOption>
#include <QTransform>

namespace platform {

const QStaticText& KeptTextLayout::get(const QString& text, const QFont& font,
                                       Qt::Alignment alignment, double wrapWidth) {
    // Vertical flags are dropped before the comparison, so a change in them alone costs no new
    // layout.
    alignment &= Qt::AlignHorizontal_Mask;
    const bool wraps = wrapWidth >= 0;
    if (layout_.text() == text && font_ == font && alignment_ == alignment &&
        layout_.textWidth() == (wraps ? wrapWidth : -1))
        return layout_;
    QTextOption option(alignment);
    option.setWrapMode(wraps ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout_.setTextFormat(Qt::PlainText);
    layout_.setTextOption(option);
    layout_.setTextWidth(wraps ? wrapWidth : -1);
    layout_.setText(text);
    // Preparing with the font makes the size that callers read match it.
    layout_.prepare(QTransform(), font);
    font_ = font;
    alignment_ = alignment;
    return layout_;
}

} // namespace platform
