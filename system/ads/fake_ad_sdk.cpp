/*
 * Counts each load before it may throw, so loads_started() includes the scripted failures.
 */
#include "system/ads/fake_ad_sdk.h"

#include <stdexcept>

namespace bram {

void fake_ad_sdk::start_load(const std::shared_ptr<interstitial_ad>&)
{
    ++m_loads;
    if (throw_on_load)
        throw std::runtime_error("scripted SDK failure");
}

}
