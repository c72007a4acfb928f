#pragma once
// The inert ad component that the banner hook (core/ad_hooks.h) runs.
#include "engine/component.h"

namespace bram {

class component_registry;

class banner_ad_script : public component {
public:
    // The operations "Start_AD", "RequestBanner" and "remodeAD": no banner is shown.
    void start_ad() {}
    void request_banner() {}
    void remove_ad() {}
};

void register_ad_hook_components(component_registry& registry);

}
