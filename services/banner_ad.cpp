/*
 * Binds three operation names to methods with empty bodies, so running them changes nothing;
 * "remodeAD" maps to remove_ad.
 */
#include "services/banner_ad.h"

#include "engine/component_registry.h"

namespace bram {

void register_ad_hook_components(component_registry& registry)
{
    registry.add<banner_ad_script>("banner_ad_script")
        .op("Start_AD", &banner_ad_script::start_ad)
        .op("RequestBanner", &banner_ad_script::request_banner)
        .op("remodeAD", &banner_ad_script::remove_ad);
}

}
