#pragma once

#include <QString>
#include <QVariantMap>

namespace platform {

// The analytics client. No analytics service is reachable from here, so configuring it and
// the events it is given go to the diagnostic log.
class Analytics {
public:
    static void configure();
    static void logEvent(const QString& name, const QVariantMap& parameters = {});
};

} // namespace platform
