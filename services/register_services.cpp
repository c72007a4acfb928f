#include "services/register_services.h"

#include "services/ad_hooks.h"

namespace bram {

void register_service_components(component_registry& registry) { register_ad_hook_components(registry); }

}
