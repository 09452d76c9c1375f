/*
 * Builds events for files, speech and stops, and writes them out as JSON text. A caller makes an
 * event with one of the factories and hands it to a sink; the log file sink turns it into a line
 * of JSON with toJson, which includes just the fields that belong to the event's kind.
 */
#include "platform/media/AudioEvent.h"

#include "platform/foundation/NumberText.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace platform {
namespace {

// Rates are floats; logging the float's shortest decimal form keeps 0.6f from showing as
// 0.6000000238418579.
double shortestDecimal(float value) {
    return NumberText::toDouble(NumberText::shortest(value)).value_or(value);
}

} // namespace

AudioEvent AudioEvent::file(const QString& name, float rate) {
    // The values follow the field order of AudioEvent; name and text are both strings, so swapping
    // them would still compile.
    return {Kind::File, name, {}, rate, {}};
}

AudioEvent AudioEvent::speech(const QString& text, float rate, const QString& language) {
    return {Kind::Speech, {}, text, rate, language};
}

AudioEvent AudioEvent::stop() {
    // The default kind is Stop.
    return {};
}

QByteArray AudioEvent::toJson() const {
    QJsonObject object;
    switch (kind) {
    case Kind::File:
        object = {{"event", "file"}, {"name", name}, {"rate", shortestDecimal(rate)}};
        break;
    case Kind::Speech:
        object = {{"event", "speech"},
                  {"text", text},
                  {"rate", shortestDecimal(rate)},
                  {"language", language}};
        break;
    case Kind::Stop:
        object = {{"event", "stop"}};
        break;
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

AudioEventLogFile::AudioEventLogFile(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        qWarning("audio event log: cannot write %s", qPrintable(path));
}

void AudioEventLogFile::audioEvent(const AudioEvent& event) {
    if (!file_.isOpen())
        return;
    file_.write(event.toJson() + '\n');
    file_.flush();
}

} // namespace platform
