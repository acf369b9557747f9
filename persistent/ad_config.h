// The advertising account of this build: the CMake cache variables LEXIDICE_ADS_APP_ID,
// LEXIDICE_ADS_BANNER_UNIT_ID, LEXIDICE_ADS_TEST_DEVICE_1 and _2, empty unless set.
#pragma once

#include <array>
#include <string>

namespace lexidice {

struct AdConfig {
    std::string appId;
    std::string bannerUnitId;
    std::array<std::string, 2> testDevices;
};

/// The values this build was configured with.
AdConfig buildAdConfig();

} // namespace lexidice
