// Any bytes as an automation script: it parses or names the bad line.
#include "app/automation_script.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto r = bram::parse_script(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    if (!r && r.message().rfind("fuzz.txt:", 0) != 0)
        __builtin_trap();
    return 0;
}
