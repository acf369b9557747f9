/*
 * Gathers four build-time macros into one AdConfig; a macro the build leaves undefined falls back
 * to an empty string, so the code compiles with none set.
 */
#include "persistent/ad_config.h"

#ifndef LEXIDICE_ADS_APP_ID
#define LEXIDICE_ADS_APP_ID ""
#endif
#ifndef LEXIDICE_ADS_BANNER_UNIT_ID
#define LEXIDICE_ADS_BANNER_UNIT_ID ""
#endif
#ifndef LEXIDICE_ADS_TEST_DEVICE_1
#define LEXIDICE_ADS_TEST_DEVICE_1 ""
#endif
#ifndef LEXIDICE_ADS_TEST_DEVICE_2
#define LEXIDICE_ADS_TEST_DEVICE_2 ""
#endif

namespace lexidice {

AdConfig buildAdConfig() {
    return {LEXIDICE_ADS_APP_ID,
            LEXIDICE_ADS_BANNER_UNIT_ID,
            {LEXIDICE_ADS_TEST_DEVICE_1, LEXIDICE_ADS_TEST_DEVICE_2}};
}

} // namespace lexidice
