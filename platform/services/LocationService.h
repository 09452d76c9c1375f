#pragma once

#include <QDateTime>
#include <optional>

namespace platform {

// A position of the device: degrees north and east, metres above sea level, and when it was
// taken.
struct Location {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    QDateTime timestamp;
};

// The device's last known position. A desktop has no positioning hardware, so there is none
// unless one has been reported to the service.
class LocationService {
public:
    static LocationService& shared();

    std::optional<Location> lastKnownLocation() const { return last_; }
    void reportLocation(std::optional<Location> location) { last_ = std::move(location); }

private:
    std::optional<Location> last_;
};

} // namespace platform
