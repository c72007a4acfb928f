#pragma once
// The parents' panel's fixture record (tests/data/progress/panel_record.json,
// which the browser's tests read too) and the rows and marks a dump shows.
#include "engine/completion_record.h"
#include "engine/writing_level.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>

namespace bram::testing {

inline nlohmann::json read_json(const std::string& file)
{
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Adds the fixture's completions to the record, in order.
inline void add_fixture_record(completion_record& record)
{
    const auto fixture = read_json(std::string(BRAM_TEST_DATA_DIR) + "/progress/panel_record.json");
    for (const auto& glyph : fixture["completions"]) {
        const std::string word = glyph.value("level", "trace");
        const auto* at = std::find(std::begin(writing_level_words), std::end(writing_level_words), word);
        const auto level = static_cast<writing_level>(at - std::begin(writing_level_words));
        for (const auto& a : glyph["accuracy"])
            record.add_completion(glyph["screen"].get<std::string>(),
                a.is_null() ? std::nullopt : std::optional<double>(a.get<double>()), level);
    }
}

// The panel's rows as a dump shows them: each row's family, its glyphs,
// how many were finished, its neatness, and each cell's screen, count, band and highest level.
inline nlohmann::json panel_rows(const nlohmann::json& dump)
{
    const std::regex row(R"(Parents_Panel/Panel/Rows/Row_(\d+))");
    const std::regex cell(R"(Parents_Panel/Panel/Rows/Row_(\d+)/Cell_\d+)");
    nlohmann::json rows = nlohmann::json::array();
    auto fields_of = [](const nlohmann::json& e, const char* cls) -> const nlohmann::json* {
        for (const auto& c : e["components"])
            if (c["class"] == cls)
                return &c["fields"];
        return nullptr;
    };
    for (const auto& e : dump["entities"]) {
        const std::string path = e["path"];
        std::smatch m;
        if (std::regex_match(path, m, row)) {
            const auto* f = fields_of(e, "progress_row");
            if (!f)
                continue;
            rows.push_back({{"family", (*f)["family"]}, {"glyphs", (*f)["glyphs"]}, {"finished", (*f)["finished"]},
                {"neatness", (*f)["neatness"]}, {"cells", nlohmann::json::array()}});
        } else if (std::regex_match(path, m, cell) && !rows.empty()) {
            if (const auto* f = fields_of(e, "progress_cell"))
                rows.back()["cells"].push_back({(*f)["screen"], (*f)["completions"], (*f)["band"], (*f)["level"]});
        }
    }
    return rows;
}

}
