/*
 * Both hooks find an entity by name, then a component on it, and have the world run that
 * component's operation by name.
 */
#include "tracing/ad_hooks.h"

#include "engine/world.h"

namespace bram {

void banner_hook(world& w)
{
    entity& ad = w.entities().require_by_name("AD_Manager");
    w.call_operation(ad.require_component("banner_ad_script"), "remodeAD");
}

void interstitial_hook(world& w)
{
    entity& audio = w.entities().require_by_name("Audio_Manager");
    component& scheduler = audio.require_component("new_ad");
    w.call_operation(scheduler, "GameOver");
}

}
