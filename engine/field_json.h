#pragma once
// Fields to and from JSON: screen files set bound fields, dumps print all.
#include "engine/component.h"
#include "engine/result.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace bram {

class world;

// Gives an entity's path; a dump of many entities knows them all already.
using entity_namer = std::function<std::string(const entity&)>;

// Every field of the component as JSON; entity handles become paths (from
// namer when given, else from the world) or null.
nlohmann::json fields_to_json(const component& c, const world& w, const entity_namer* namer = nullptr);

// Resolves a path written in a screen file to an entity handle; none when unknown.
using path_resolver = std::function<entity_handle(const std::string& path)>;

// Sets one bound field from JSON; a failure says what is wrong
// ("unknown field", "expects true or false", ...). A field with a range
// takes the value clamped to it; the value then says what was changed
// ("10000 is out of range 0..10; 10 used"), and is empty when nothing was.
result<std::string> set_field_from_json(component& c, const std::string& name, const nlohmann::json& value,
    const path_resolver& resolve);

}
