#pragma once

namespace bram {

class component_registry;

// Registers the ad components and the share component.
void register_service_components(component_registry& registry);

}
