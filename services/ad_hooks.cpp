/*
 * Reaches the ad components through entities looked up by name at each call, so nothing is held
 * between calls.
 */
#include "services/ad_hooks.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/world.h"

namespace bram {

void banner_hook(world& w)
{
    entity& ad = w.require_by_name("AD_Manager");
    auto* script = dynamic_cast<banner_ad_script*>(ad.find_component("banner_ad_script"));
    // The cast gives null both for an absent component and for one of another type, so either ends
    // the operation here.
    if (!script)
        throw handler_stop("entity 'AD_Manager' has no banner_ad_script");
    script->remodeAD();
}

void interstitial_hook(world& w)
{
    entity& audio = w.require_by_name("Audio_Manager");
    component& scheduler = audio.require_component("new_ad");
    w.call_operation(scheduler, "GameOver");
}

void register_ad_hook_components(component_registry& registry)
{
    registry.add<banner_ad_script>("banner_ad_script")
        .op("Start_AD", &banner_ad_script::Start_AD)
        .op("RequestBanner", &banner_ad_script::RequestBanner)
        .op("remodeAD", &banner_ad_script::remodeAD);
}

}
