#pragma once
// The two fixed steps through which navigation reaches the ad components.
#include "platform/engine/component.h"

namespace bram {

class world;
class component_registry;

// Finds "AD_Manager" and its banner_ad_script and calls remodeAD. When
// either is missing the running operation ends here: no screen load.
void banner_hook(world& w);

// Finds "Audio_Manager" and its new_ad and calls GameOver. Runs after the
// operation's load request, so a missing target leaves the load in place.
void interstitial_hook(world& w);

// The inert ad component that the banner hook looks for.
class banner_ad_script : public component {
public:
    void Start_AD() {}
    void RequestBanner() {}
    void remodeAD() {}
};

void register_ad_hook_components(component_registry& registry);

}
