#pragma once
// Bytes from files, the command line and the preference store are not
// always UTF-8 and may hold control bytes.
#include <string>
#include <string_view>

namespace bram {

// The text for a terminal: control bytes and bytes that are not well-formed
// UTF-8 become \xNN, so nothing read from a file can steer the terminal.
std::string printable(std::string_view text);

}
