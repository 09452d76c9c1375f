/*
 * Creates the one shared service on the first call.
 */
#include "platform/services/LocationService.h"

namespace platform {

LocationService& LocationService::shared() {
    static LocationService service;
    return service;
}

} // namespace platform
