/*
 * Swaps in its own Qt message handler for the lifetime of the object and puts the previous one
 * back at the end. Qt takes a plain function pointer, so the static handler finds the live object
 * through a shared static pointer and appends each message to its list.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the messages logged while it lives, so tests can show that bad input was reported.
class LogCapture {
public:
    LogCapture() : previous_(qInstallMessageHandler(&LogCapture::handle)) { current() = this; }
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    // A copy would put the previous handler back a second time when it was destroyed.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return lines_; }
    bool contains(const QString& text) const {
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const QString& line) { return line.contains(text); });
    }

private:
    static LogCapture*& current() {
        static LogCapture* capture = nullptr;
        return capture;
    }
    // Lines read "category: message", and a null category counts as empty. Messages are not passed
    // on to the previous handler.
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (LogCapture* capture = current())
            capture->lines_ << QString::fromLatin1(context.category ? context.category : "") +
                                   QStringLiteral(": ") + message;
    }

    QtMessageHandler previous_;
    QStringList lines_;
};
