#pragma once
// The one engine error: "this handler cannot go on". Lookups throw it when
// they find nothing; the engine catches it where it called the handler,
// writes one log line and goes on with the next event.
#include <stdexcept>
#include <string>

namespace bram {

class handler_stop : public std::runtime_error {
public:
    explicit handler_stop(const std::string& what) : std::runtime_error(what) {}
};

}
