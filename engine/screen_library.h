#pragma once
// Where screens come from: every *.json file of a folder, named by its file
// name, and screens given as text (tests). Names match without regard to case.
#include "engine/log.h"
#include "engine/result.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace bram {

struct screen_source {
    std::string name;  // the screen's own name, in the catalogue's case
    std::string label; // the file path or "<text:NAME>", for messages
    nlohmann::json document;
};

class screen_library {
public:
    explicit screen_library(app_log& log) : m_log(log) {}

    // Indexes every *.json file in the folder by its stem.
    void add_directory(const std::filesystem::path& dir);
    // A screen given as JSON text.
    void add_text(std::string name, std::string json_text);

    // The screen's name in its own case, or nothing when unknown.
    std::optional<std::string> canonical_name(std::string_view name) const;
    bool contains(std::string_view name) const { return canonical_name(name).has_value(); }
    std::vector<std::string> names() const;

    // Reads and parses the screen; a failure names the file and the place
    // (the caller logs it as one line).
    result<screen_source> read(std::string_view name) const;

private:
    struct entry {
        std::string name;
        std::filesystem::path file; // empty for text screens
        std::string text;
    };
    app_log& m_log;
    std::map<std::string, entry> m_entries; // by lower-case name
};

// Parses JSON text; a failure names the line and column.
result<nlohmann::json> parse_json_text(const std::string& text);

}
