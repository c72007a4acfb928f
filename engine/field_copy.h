#pragma once
#include "engine/component.h"

namespace bram {

// Copies every field of `from` into the field of the same name and type of `to`.
void copy_fields(component& from, component& to);

}
