#pragma once
// The glyph templates of the content's screens, read at run time. A glyph
// screen's entity `Trace_Path` holds a glyph_path with the dots per stroke
// and the half-width at each dot; its `trail` names the entity whose
// letters_All lists the dots in writing order, whose places (each the sum of
// its own and its parents' positions) are the template's points.
#include "engine/log.h"
#include "engine/result.h"
#include "engine/screen_library.h"
#include "writing/glyph_template.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace bram::writing {

// The template of one parsed screen file; a failure names `label` and what
// is missing or wrong.
result<glyph_template> read_template(const nlohmann::json& screen, const std::string& label);

class template_library {
public:
    // `screens` is the folder of screen files (content/screens), indexed
    // once as the engine indexes it.
    template_library(const std::filesystem::path& screens, app_log& log);

    // The template of one screen (the file SCREEN.json, the name matched
    // without regard to case), read the first time it is asked for and
    // kept; nullptr, with one log line the first time, when the file is
    // missing or broken.
    const glyph_template* glyph(const std::string& screen);

    // The templates of a family's screens, in the order given, those that
    // cannot be read left out (each logged once); made once per list of
    // screens and kept while the library lives.
    const family_templates& family(const std::vector<std::string>& screens);

private:
    app_log& m_log;
    screen_library m_screens;
    std::map<std::string, std::optional<glyph_template>> m_loaded; // by screen; empty: could not be read
    std::map<std::vector<std::string>, family_templates> m_families;
};

}
