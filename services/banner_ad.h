#pragma once
// The inert ad component that the banner hook (core/ad_hooks.h) runs.
#include "engine/component.h"

namespace bram {

class component_registry;

class banner_ad_script : public component {
public:
    void Start_AD() {}
    void RequestBanner() {}
    void remodeAD() {}
};

void register_ad_hook_components(component_registry& registry);

}
