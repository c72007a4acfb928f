#include "services/banner_ad.h"

#include "engine/component_registry.h"

namespace bram {

void register_ad_hook_components(component_registry& registry)
{
    registry.add<banner_ad_script>("banner_ad_script")
        .op("Start_AD", &banner_ad_script::Start_AD)
        .op("RequestBanner", &banner_ad_script::RequestBanner)
        .op("remodeAD", &banner_ad_script::remodeAD);
}

}
