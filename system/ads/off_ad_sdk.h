#pragma once
// The ad SDK when ads are switched off: every load fails, so no ad is ever
// loaded or shown.
#include "system/ads/ad_sdk.h"

namespace bram {

class off_ad_sdk final : public ad_sdk {
private:
    void start_load(const std::shared_ptr<interstitial_ad>& ad) override { post_load_failed(ad, "ads are switched off"); }
};

}
