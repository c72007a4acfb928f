#pragma once
// The ranges that components give their number fields (field_range in
// engine/fields.h): their text in log lines, and a check that a component's
// fields lie in them.
#include "engine/component.h"
#include "engine/result.h"

#include <string>

namespace bram {

// A number as a log line writes it: 10, 0.22, 1e+20, nan.
std::string number_text(double x);

// Whether every ranged field of the component holds values in its range
// and no more elements than its most; the failure names the first field
// that does not ("start_width 12 is out of range 0..10").
result<void> check_field_ranges(component& c);

}
