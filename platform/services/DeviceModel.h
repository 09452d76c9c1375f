#pragma once

#include <QString>

namespace platform {

// A readable name of the machine's model, for feedback mail.
class DeviceModel {
public:
    // The firmware's vendor and product name where the system shows them, else the operating
    // system's name and the processor architecture.
    static QString name();
};

} // namespace platform
