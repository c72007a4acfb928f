#pragma once

namespace bram {

class component_registry;
struct service_config;

// Registers the ad components and the share component. The config must
// outlive every component the registry makes.
void register_service_components(component_registry& registry, const service_config& config);

}
