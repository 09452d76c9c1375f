#include "platform/services/ConsentInformation.h"

namespace platform {

ConsentInformation& ConsentInformation::shared() {
    static ConsentInformation information;
    return information;
}

} // namespace platform
