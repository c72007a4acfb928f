#pragma once

namespace bram {

class component_registry;

// Registers letters_All and the trace screen controllers but the
// combined-letter browser's (navigation/browser.h).
void register_tracing_components(component_registry& registry);

}
