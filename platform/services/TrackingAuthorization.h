#pragma once

namespace platform {

// The system's tracking authorization. The desktop has no such prompt, so the user has never
// been asked.
class TrackingAuthorization {
public:
    enum class Status { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

    static Status trackingAuthorizationStatus() { return Status::NotDetermined; }
};

} // namespace platform
