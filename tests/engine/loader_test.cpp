// Screen files: what loads, and how every unknown name or broken file is
// reported with the file and the place while the rest goes on.
#include "board/multiple_lines.h"
#include "engine/dump.h"
#include "engine/field_json.h"
#include "engine/field_range.h"
#include "tests/support/test_world.h"

#include <filesystem>
#include <fstream>
#include <limits>

namespace bram::testing {
namespace {

using json = nlohmann::json;

// Feeds screen documents to the loader as text, then checks the entities that came out and the
// lines that were logged. The fixture files each text under the one name S and loads it at once,
// which is why messages name <text:S>. World and log last for a whole test, so a line from an
// earlier load is still found unless the log is cleared. Wrong names, types and words are dropped,
// numbers outside their range are clamped, and a document that is no screen leaves the current one
// in place.
class loader : public ::testing::Test {
protected:
    // Adding S again replaces the text held under that name, so one test can load many documents
    // in turn.
    bool load_text(const std::string& text)
    {
        t.library.add_text("S", text);
        return t.load("S");
    }
    test_world t;
};

TEST_F(loader, a_file_that_does_not_parse_is_not_loaded_and_names_the_line)
{
    ASSERT_TRUE(load_text(R"({"entities": [{"name": "Kept"}]})"));
    EXPECT_FALSE(load_text("{\"entities\": [\n  {\"name\": \"A\",,}\n]}"));
    EXPECT_TRUE(t.log.contains("<text:S>: line 2, column"));
    EXPECT_NE(t.w->entities().find_path("Kept"), nullptr) << "the app stays where it is";
}

// One document the loader must refuse. The last member is only a piece of the expected message,
// searched for in the log.
struct broken_case {
    const char* what;
    const char* text;
    const char* logged;
};

TEST_F(loader, broken_documents_are_refused_with_a_reason)
{
    for (const auto& c : {broken_case{"not an object", "[1, 2]", "a screen is an object"},
             broken_case{"no entity list", R"({"entities": 3})", "a screen is an object"},
             broken_case{"empty", "", "line 1"}}) {
        EXPECT_FALSE(load_text(c.text)) << c.what;
        EXPECT_TRUE(t.log.contains(c.logged)) << c.what;
    }
    // The hundred arrays are all closed again, so the text is well formed and its depth, not its
    // syntax, gets it refused.
    std::string deep = "{\"entities\": " + std::string(100, '[') + std::string(100, ']') + "}";
    EXPECT_FALSE(load_text(deep));
    EXPECT_TRUE(t.log.contains("nested deeper"));
}

// One faulty entity with the message it must cause. Only the first row pins the full line with the
// source in front; the others give the telling part.
struct bad_name_case {
    const char* what;
    json entity;
    const char* logged;
};

TEST_F(loader, unknown_names_are_dropped_and_logged_with_the_place_and_the_rest_loads)
{
    // Each row breaks one thing. A value can be a number and still not fit: 1LL << 40 is an
    // integer too large for the field, and 2.5 is no integer.
    const bad_name_case cases[] = {
        {"unknown component", {{"name", "E"}, {"components", {{{"class", "no_such"}}, {{"class", "back_nav"}, {"val", "Home"}}}}},
            "<text:S>: entity 'E': unknown component 'no_such'; dropped"},
        {"unknown field", {{"name", "E"}, {"components", {{{"class", "back_nav"}, {"vall", "Home"}}}}},
            "entity 'E': component 'back_nav': field 'vall' unknown field; dropped"},
        {"wrong type", {{"name", "E"}, {"components", {{{"class", "back_nav"}, {"val", 3}}}}}, "field 'val' expects a string"},
        {"internal field", {{"name", "E"}, {"components", {{{"class", "MultipleLines"}, {"clickStarted", true}}}}},
            "field 'clickStarted' is not a bound field"},
        {"dangling entity path", {{"name", "E"}, {"components", {{{"class", "letters_All"}, {"all", {"E", "Nope"}}}}}},
            "field 'all' names no entity 'Nope'"},
        {"entity without a name", {{"nam", "E"}}, "an entity needs a \"name\""},
        {"unknown entity key", {{"name", "E"}, {"colour", "red"}}, "unknown or malformed key 'colour'"},
        {"number in a list of integers", {{"name", "E"}, {"components", {{{"class", "glyph_path"}, {"strokes", {3, 2.5}}}}}},
            "field 'strokes' expects a list of integers"},
        {"integer out of range", {{"name", "E"}, {"components", {{{"class", "button"}, {"arg", 1LL << 40}}}}},
            "field 'arg' is out of range"},
        {"text in a list of numbers", {{"name", "E"}, {"components", {{{"class", "glyph_path"}, {"half_widths", {0.4, "wide"}}}}}},
            "field 'half_widths' expects a list of numbers"},
        {"tint out of range", {{"name", "E"}, {"components", {{{"class", "sprite_renderer"}, {"tint", {255, 255, 255, 300}}}}}},
            "expects four integers 0 to 255"},
    };
    for (const auto& c : cases) {
        // Without this, a line logged for an earlier row could satisfy a later one.
        t.log.clear();
        // Other stands after the faulty entity, so finding it shows that the loader went on past
        // the fault.
        json doc = {{"entities", {c.entity, {{"name", "Other"}}}}};
        EXPECT_TRUE(load_text(doc.dump())) << c.what;
        // The streamed text is evaluated only when the check fails. The log may then be empty, so
        // that is tested before the first line is read.
        EXPECT_TRUE(t.log.contains(c.logged)) << c.what << ": " << (t.log.lines().empty() ? "" : t.log.lines()[0]);
        EXPECT_NE(t.w->entities().find_path("Other"), nullptr) << c.what;
    }
    // E comes from the last load, so the tint row must stay last in the table. Its 300 was neither
    // stored nor wrapped to 44.
    EXPECT_EQ(t.e("E").get<sprite_renderer>()->tint.a, 255) << "a dropped field keeps its default";
}

// Every number is read as float by the fields; compare numbers as floats.
json as_floats(const json& j)
{
    // Narrowing both sides makes them comparable: the double 0.1 differs from a field holding
    // 0.1f, but both become the same float here.
    if (j.is_number())
        return json(j.get<float>());
    // Text, null and objects come back as they are; numbers inside an object are not converted.
    if (!j.is_array())
        return j;
    // Positions are lists of points, so the conversion has to go down through nested arrays.
    json out = json::array();
    for (const auto& x : j)
        out.push_back(as_floats(x));
    return out;
}

// A value as the screen gives it and the value the field must hold afterwards. Both have the same
// shape, except where an overlong list is cut.
struct range_case {
    const char* component;
    const char* field;
    json given;
    json used;
    const char* logged; // after "field 'NAME' "
};

TEST_F(loader, numbers_outside_their_range_are_clamped_with_one_line_each)
{
    // All the points are in range, so only the length is at fault: 5000 elements against a limit
    // of 4096.
    const json points_5000 = json(std::vector<json>(5000, json::array({0, 0, 0})));
    // A field with several bad numbers still gives one line. For start_color {2, 0.5, -1, 1} it
    // reports the first, 2, and counts both; 0.5 and 1 stay as given.
    const range_case cases[] = {
        {"line_renderer", "start_width", 10000, 10, "10000 is out of range 0..10; 10 used"},
        {"line_renderer", "end_width", -3, 0, "-3 is out of range 0..10; 0 used"},
        {"line_renderer", "end_width", 1e300, 10, "1e+300 is out of range 0..10; 10 used"},
        {"line_renderer", "start_color", {2, 0.5, -1, 1}, {1, 0.5, 0, 1}, "2 is out of range 0..1; 1 used (2 numbers clamped)"},
        {"line_renderer", "positions", {{0, 0, 0}, {5000, 1, 0}}, {{0, 0, 0}, {1000, 1, 0}},
            "5000 is out of range -1000..1000; 1000 used"},
        {"line_renderer", "positions", points_5000, json(std::vector<json>(4096, json::array({0, 0, 0}))),
            "has 5000 elements, more than 4096; the first 4096 used"},
        {"camera", "height", 0, 1, "0 is out of range 1..100; 1 used"},
        {"sprite_renderer", "size", {1e20, 2}, {100, 2}, "1e+20 is out of range 0..100; 100 used"},
        {"mesh_renderer", "height", 50, 10, "50 is out of range 0..10; 10 used"},
        {"audio_source", "volume", 3, 1, "3 is out of range 0..1; 1 used"},
        {"touch_collider", "radius", -1, 0, "-1 is out of range 0..100; 0 used"},
        {"edge_anchor", "inset", 1e6, 100, "1000000.0 is out of range -100..100; 100 used"},
        {"glyph_path", "strokes", {2000, 3}, {1024, 3}, "2000 is out of range 0..1024; 1024 used"},
        {"glyph_path", "half_widths", {9, 0.5}, {5, 0.5}, "9 is out of range 0..5; 5 used"},
        {"show_me", "speed", 0, 1, "0 is out of range 1..100; 1 used"},
        {"show_me", "first_delay", 1e9, 60, "1000000000.0 is out of range 0..60; 60 used"},
        {"parental_gate", "hold_seconds", 0, 0.1, "0 is out of range 0.1..60; 0.1 used"},
        {"parental_gate", "timeout_seconds", -5, 1, "-5 is out of range 1..600; 1 used"},
    };
    // All cases go into one document, one entity for each, so a single load logs their lines in
    // the order of the table.
    json entities = json::array();
    for (std::size_t k = 0; k < std::size(cases); ++k)
        entities.push_back({{"name", "Case_" + std::to_string(k)},
            {"components", {{{"class", cases[k].component}, {cases[k].field, cases[k].given}}}}});
    // Values as the shipped screens give them pass unchanged and unlogged.
    entities.push_back({{"name", "Fine"},
        {"components",
            {{{"class", "line_renderer"}, {"start_width", 0.22}, {"end_width", 0.55}, {"positions", {{-4.1, 3.8, 0}}}},
                {{"class", "sprite_renderer"}, {"size", {30, 0}}}, {{"class", "camera"}, {"height", 10}}}}});
    ASSERT_TRUE(load_text(json{{"entities", entities}}.dump()));

    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const range_case& c = cases[k];
        // Cutting the value to 40 characters keeps the 5000 points from filling the trace.
        SCOPED_TRACE(std::string(c.component) + "." + c.field + " = " + c.given.dump().substr(0, 40));
        const std::string name = "Case_" + std::to_string(k);
        component* got = t.e(name).find_component(c.component);
        ASSERT_NE(got, nullptr);
        // Reading the field back as JSON lets one comparison serve fields of different types.
        EXPECT_EQ(as_floats(fields_to_json(*got, *t.w)[c.field]), as_floats(c.used));
        // The loader and the range check must agree on the limits, ends included: a width clamped
        // to 10 has to pass as within 0..10.
        EXPECT_TRUE(check_field_ranges(*got)) << check_field_ranges(*got).message();
        const std::string line = "<text:S>: entity '" + name + "': component '" + c.component + "': field '" + c.field +
            "' " + c.logged;
        // Line k belongs to case k because of the shared order. It is read only when the check
        // fails.
        EXPECT_TRUE(t.log.contains(line)) << line << "\nlogged: " << t.log.lines().at(k);
    }
    EXPECT_EQ(t.log.lines().size(), std::size(cases)) << "one line a clamped field, none for the fine ones";
    const entity& fine = t.e("Fine");
    EXPECT_FLOAT_EQ(fine.get<line_renderer>()->start_width, 0.22f);
    EXPECT_FLOAT_EQ(fine.get<sprite_renderer>()->size.x, 30.f);
}

TEST_F(loader, the_range_check_names_a_field_out_of_its_range)
{
    line_renderer line;
    EXPECT_TRUE(check_field_ranges(line));
    // A NaN compares false with both ends, so a plain test for below 0 or above 10 would let it
    // through.
    line.end_width = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(check_field_ranges(line).message(), "end_width nan is out of range 0..10");
    // Back in range, so that the next message names positions and not this field.
    line.end_width = 1;
    line.positions.assign(4097, {});
    EXPECT_EQ(check_field_ranges(line).message(), "positions has 4097 elements, more than 4096");
    mesh_renderer text;
    text.height = 11;
    EXPECT_EQ(check_field_ranges(text).message(), "height 11 is out of range 0..10");
}

TEST_F(loader, closed_words_are_read_once_and_written_back_as_the_same_words)
{
    // E holds valid words, Bad has one fault in each component, and Other_Default leaves its
    // material out.
    json doc = {{"entities",
        {{{"name", "E"},
             {"components",
                 {{{"class", "touch_collider"}, {"shape", "box"}}, {{"class", "edge_anchor"}, {"edge", "right"}},
                     {{"class", "line_renderer"}, {"material", "track"}},
                     {{"class", "my_board"}, {"all", {"chalk_blue", "chalk_white"}}}}}},
            {{"name", "Bad"},
                {"components",
                    {{{"class", "touch_collider"}, {"shape", "triangle"}}, {{"class", "edge_anchor"}, {"edge", 1}},
                        {{"class", "line_renderer"}, {"material", "chalk_green"}},
                        {{"class", "my_board"}, {"all", {"chalk_white", "chalk"}}}}}},
            {{"name", "Other_Default"}, {"components", {{{"class", "line_renderer"}}}}}}}};
    ASSERT_TRUE(load_text(doc.dump()));
    entity& e = t.e("E");
    EXPECT_EQ(e.get<touch_collider>()->shape, collider_shape::box);
    EXPECT_EQ(e.get<edge_anchor>()->edge, anchor_edge::right);
    EXPECT_EQ(e.get<line_renderer>()->material, line_material::track);
    EXPECT_EQ(e.get<my_board>()->all, (std::vector<line_material>{line_material::chalk_blue, line_material::chalk_white}));
    EXPECT_EQ(fields_to_json(*e.get<touch_collider>(), *t.w)["shape"], "box");
    EXPECT_EQ(fields_to_json(*e.get<edge_anchor>(), *t.w)["edge"], "right");
    EXPECT_EQ(fields_to_json(*e.get<line_renderer>(), *t.w)["material"], "track");
    EXPECT_EQ(fields_to_json(*e.get<my_board>(), *t.w)["all"], json({"chalk_blue", "chalk_white"}));
    // A line without a material writes the empty word, which is also among the words the field
    // takes.
    EXPECT_EQ(fields_to_json(*t.e("Other_Default").get<line_renderer>(), *t.w)["material"], "") << "no material";
    const json dump = dump_world(*t.w);
    json collider;
    // If E is not in the dump, collider stays null and the check after the loop fails.
    for (const auto& dumped : dump["entities"])
        if (dumped["path"] == "E")
            collider = dumped["collider"];
    EXPECT_EQ(collider["shape"], "box") << "the dump's collider names its shape as the screen does";

    // An unknown word is a content error: logged at load, the field keeps its default.
    entity& bad = t.e("Bad");
    EXPECT_EQ(bad.get<touch_collider>()->shape, collider_shape::circle);
    EXPECT_EQ(bad.get<edge_anchor>()->edge, anchor_edge::left);
    EXPECT_EQ(bad.get<line_renderer>()->material, line_material::none);
    // One unknown word drops the whole list: the valid chalk_white goes along with chalk.
    EXPECT_TRUE(bad.get<my_board>()->all.empty());
    // The edge was given as the number 1, so its message is about the type and does not list the
    // words.
    for (const char* logged :
        {"entity 'Bad': component 'touch_collider': field 'shape' takes 'circle' or 'box', not 'triangle'; dropped",
             "field 'edge' expects a string; dropped",
             "field 'material' takes '', 'chalk_white', 'chalk_yellow', 'chalk_pink', 'chalk_blue' or 'track', not 'chalk_green'",
             "field 'all' takes '', 'chalk_white', 'chalk_yellow', 'chalk_pink', 'chalk_blue' or 'track', not 'chalk'"})
        EXPECT_TRUE(t.log.contains(logged)) << logged;
    // One line for each faulty field. E and the left-out material must log nothing.
    EXPECT_EQ(t.log.lines().size(), 4u);
}

TEST_F(loader, button_bindings_are_checked_once_at_load)
{
    struct c {
        const char* what;
        json button;
        const char* logged;
    };
    // The rows rely on the document built below: M has an english_manager, B has none, and no
    // entity is called Q.
    const c cases[] = {
        {"unknown operation", {{"target", "M"}, {"component", "english_manager"}, {"operation", "letter_selekt"}},
            "button names unknown operation english_manager.letter_selekt; binding dropped"},
        {"unknown class", {{"target", "M"}, {"component", "nobody"}, {"operation", "x"}}, "names unknown component 'nobody'"},
        {"missing target", {{"target", "Q"}, {"component", "english_manager"}, {"operation", "capital_btn_select"}},
            "field 'target' names no entity 'Q'"},
        {"target without the component", {{"target", "B"}, {"component", "english_manager"}, {"operation", "capital_btn_select"}},
            "which has no english_manager"},
        {"missing argument", {{"target", "M"}, {"component", "english_manager"}, {"operation", "letter_select"}},
            "operation letter_select needs argument"},
    };
    for (const auto& x : cases) {
        t.log.clear();
        // The table is const, so the button is copied before the class that all rows share is
        // added.
        json b = x.button;
        b["class"] = "button";
        json doc = {{"entities",
            {{{"name", "M"}, {"components", {{{"class", "english_manager"}}}}},
                {{"name", "B"}, {"components", {{{"class", "touch_collider"}, {"shape", "box"}}, b}}}}}};
        // A faulty binding costs only the binding; the screen itself must still load.
        ASSERT_TRUE(load_text(doc.dump()));
        EXPECT_TRUE(t.log.contains(x.logged)) << x.what << ": " << (t.log.lines().empty() ? "" : t.log.lines()[0]);
        // Pressing a button whose binding was dropped must not lead away from the screen.
        t.press("B");
        EXPECT_EQ(t.w->current_screen(), "S") << x.what;
    }
}

TEST_F(loader, screens_are_found_in_a_folder_by_file_name)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("bram-screens-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before anything loads them.
    std::ofstream(dir / "Intro.json") << R"({"entities": [{"name": "Main"}]})";
    std::ofstream(dir / "Broken.json") << R"({"entities": [)";
    std::ofstream(dir / "notes.txt") << "not a screen";
    t.library.add_directory(dir);
    EXPECT_TRUE(t.load("intro"));
    // The lookup ignored case, but the current screen carries the spelling of the file.
    EXPECT_EQ(t.w->current_screen(), "Intro");
    EXPECT_FALSE(t.load("Broken"));
    EXPECT_TRUE(t.log.contains((dir / "Broken.json").string() + ": line 1"));
    // A file without the .json ending does not count as a screen.
    EXPECT_FALSE(t.library.contains("notes"));
    std::filesystem::remove_all(dir);
}

}
}
