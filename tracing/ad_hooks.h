#pragma once
// The two fixed steps through which the screens reach the ad components.
// They go through the components' operations, so the tracing and menu code
// needs nothing of the services that implement them.

namespace bram {

class world;

// Finds "AD_Manager" and its banner_ad_script and runs remodeAD. When
// either is missing the running operation ends here: no screen load.
void banner_hook(world& w);

// Finds "Audio_Manager" and its new_ad and calls GameOver. Runs after the
// operation's load request, so a missing target leaves the load in place.
void interstitial_hook(world& w);

}
