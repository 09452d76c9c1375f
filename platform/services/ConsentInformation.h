#pragma once

namespace platform {

// The consent-management client's consent information, kept across launches by the client.
// No consent service is reachable from here, so nothing is ever known and ads may not be
// requested on its word.
class ConsentInformation {
public:
    static ConsentInformation& shared();

    bool canRequestAds() const { return false; }
};

} // namespace platform
