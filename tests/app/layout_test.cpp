// Every screen at every landscape shape from 4:3 to 21:9, from the app's
// headless dumps with --size: nothing cut off, touch areas large enough, no
// overlaps, and no button over the glyph's ink (as the content tools draw
// it), its dots, the board, the title or a browser letter. The runs are made
// in this process from the binary's own command line and parts; one case
// runs the binary itself and checks that its dumps are the same.
#include "app/app_options.h"
#include "app/application.h"
#include "app/automation_script.h"
#include "app/run_headless.h"
#include "engine/dump.h"
#include "engine/screen_library.h"
#include "glyphs/families.h"
#include "look/pictures.h"
#include "navigation/browser.h"
#include "navigation/gate_texts.h"
#include "navigation/parental_gate.h"
#include "navigation/screen_catalogue.h"
#include "tests/support/test_world.h"
#include "tools/content/layout_check.h"
#include "tools/content/star_check.h"
#include "tools/content/screen_parts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace bram::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Judges the screens from two sides. every_screen_at starts the app binary once for each screen
// and shape, reads the JSON dump it leaves behind and hands it to check_layout, together with
// glyph ink drawn in-process by a test_world of the same size. Its findings are gathered as
// strings over the whole walk and judged once at the end. screen_buttons starts no process: it
// loads screens into one test_world and reads pictures, positions, labels and arguments from the
// entities.
struct shape {
    const char* name;
    int width;
    int height;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of shape.
// A failing parameter then reads 2048x1536 instead of raw bytes.
void PrintTo(const shape& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// The command line of a headless run on the screen at the shape.
std::vector<std::string> headless_args(const shape& s, const std::string& screen)
{
    return {"--headless", "--ads", "off", "--size", std::to_string(s.width) + "x" + std::to_string(s.height),
            "--screen", screen};
}

// The dump of a headless run made in this process as the binary's main makes
// it: the options parsed from the same command line, the application built on
// them (which lays the world out for --size before the first screen loads),
// the headless frame loop over the script, then the text of the dump.
json in_process_dump(const std::vector<std::string>& args, const std::string& script)
{
    const json none(json::value_t::discarded);
    auto parsed = parse_options(args, BRAM_CONTENT_DIR);
    auto commands = parse_script(script, "script.txt");
    if (!parsed || !commands) {
        ADD_FAILURE() << parsed.message() << commands.message();
        return none;
    }
    application app(*parsed);
    if (!app.library().contains(parsed->screen)) {
        ADD_FAILURE() << "unknown screen " << parsed->screen;
        return none;
    }
    EXPECT_EQ(run_headless(app, commands.take()), 0) << parsed->screen;
    return json::parse(dump_text(app.w()), nullptr, false);
}

// The dump of the same run made by the binary, read back from its file.
json binary_dump(std::vector<std::string> args, const std::string& script, const fs::path& dir)
{
    const fs::path out = dir / "dump.json";
    fs::remove(out);
    args.insert(args.end(), {"--dump", out.string()});
    if (!script.empty()) {
        std::ofstream(dir / "script.txt") << script;
        args.insert(args.end(), {"--script", (dir / "script.txt").string()});
    }
    std::string cmd = BRAM_APP_PATH;
    for (const auto& a : args)
        cmd += " '" + a + "'";
    cmd += " >/dev/null 2>" + (dir / "err.txt").string();
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    return json::parse(s.str(), nullptr, false);
}

class every_screen_at : public ::testing::TestWithParam<shape> {
protected:
    every_screen_at() { t.add_content_screens(); }
    // Every screen, the browser's pages and the screens after a press, checked
    // in the language the environment gives.
    void check_every_screen();

    // The dump of the screen as the app lays it out at this shape, after the script.
    json dump_of(const std::string& screen, const std::string& script = {})
    {
        return in_process_dump(headless_args(GetParam(), screen), script);
    }

    std::vector<std::string> problems(const std::string& screen, const json& d)
    {
        if (d.is_discarded())
            return {screen + ": no dump"};
        EXPECT_EQ(d["viewport"][0].get<float>(), static_cast<float>(GetParam().width));
        content::layout_input in;
        in.dump = &d;
        // The glyph's ink as the content tools draw it, at the same shape.
        t.reset_world();
        t.w->set_viewport(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
        content::screen_ink ink;
        if (t.load(screen) && t.w->entities().find_path("Glyph")) {
            ink = content::render_screen_ink(*t.w, 20);
            in.ink = &ink;
        }
        auto found = content::check_layout(in);
        for (auto& f : found)
            f = screen + ": " + f;
        return found;
    }

    test_world t;
};

// In each interface language (chosen by the locale, as at a launch).
TEST_P(every_screen_at, keeps_every_button_clear_whole_and_large_enough)
{
    for (const char* language : {"en", "ta"}) {
        SCOPED_TRACE(language);
        ::setenv("LANGUAGE", language, 1);
        check_every_screen();
    }
    ::unsetenv("LANGUAGE");
}

void every_screen_at::check_every_screen()
{
    std::vector<std::string> all;
    int checked = 0;
    int with_stars = 0; // glyph screens whose stars the layout rule checked
    for (const auto& screen : screen_catalogue()) {
        const json d = dump_of(screen);
        if (!d.is_discarded()) {
            EXPECT_EQ(d["language"], ::getenv("LANGUAGE")) << screen;
        }
        auto found = problems(screen, d);
        all.insert(all.end(), found.begin(), found.end());
        ++checked;
        if (!d.is_discarded())
            for (const auto& e : d["entities"])
                with_stars += e["path"] == "Glyph/Stars" ? 1 : 0;
    }
    // The browser's other pages, each reached by its next-page button.
    std::string script;
    for (int page = 1; page < browser_page_count; ++page) {
        script += "press Pages/Page_" + std::to_string(page) + "/Next_Page\nwait 0.3\n";
        auto found = problems("uyir_mei_all page " + std::to_string(page + 1), dump_of("uyir_mei_all", script));
        all.insert(all.end(), found.begin(), found.end());
    }
    // The board screen with its last chalk chosen, trace screens with their
    // boards (and the boards' ticks) shown, and the parental gate open at each of its steps.
    for (auto [screen, script] : {std::pair{"BlackBoard", "press Buttons/Chalk_4\n"},
             std::pair{"mei_6", "press Buttons/Board\n"}, std::pair{"Shape_10", "press Buttons/Board\n"},
             std::pair{"uyir_mei_general", "press Buttons/Board\n"}, std::pair{"Intro", "press Buttons/Rate\n"},
             std::pair{"Intro", "press Buttons/Share\ndown 0 -0.7\nwait 2.1\nup\n"},
             // No number asked begins with 0: the pause after a wrong entry.
             std::pair{"Intro", "press Buttons/Share\ndown 0 -0.7\nwait 2.1\nup\npress Parental_Gate/Panel/Pad/Key_0\n"
                                "press Parental_Gate/Panel/Pad/Key_0\n"}}) {
        auto found = problems(std::string(screen) + " after a press", dump_of(screen, script));
        all.insert(all.end(), found.begin(), found.end());
    }
    EXPECT_EQ(checked, 115);
    EXPECT_EQ(with_stars, 103) << "every glyph screen shows its stars";
    std::string listing;
    for (const auto& p : all)
        listing += p + "\n";
    EXPECT_TRUE(all.empty()) << all.size() << " problems:\n" << listing;
}

// The names become test names, where GoogleTest takes only letters, digits and underscores, hence
// 19_5x9 for 2340 / 1080, which is 19.5 to 9.
INSTANTIATE_TEST_SUITE_P(shapes, every_screen_at,
    ::testing::Values(shape{"4x3", 2048, 1536}, shape{"3x2", 1800, 1200}, shape{"16x10", 1920, 1200},
        shape{"16x9", 1920, 1080}, shape{"19_5x9", 2340, 1080}, shape{"21x9", 2520, 1080}),
    [](const ::testing::TestParamInfo<shape>& i) { return std::string(i.param.name); });

// The binary run with --size gives the dump the in-process run gives, at the
// widest shape, where edge_anchor moves the buttons furthest from where a 4:3
// view has them: a trace screen as it opens and with its board shown, and the
// main menu with the gate's first step open.
class binary_with_size : public ::testing::Test {
protected:
    binary_with_size() { fs::create_directories(dir); }
    ~binary_with_size() override { fs::remove_all(dir); }
    const fs::path dir = fs::temp_directory_path() / ("bram-layout-" + std::to_string(::getpid()));
};

TEST_F(binary_with_size, dumps_what_the_in_process_run_dumps)
{
    const shape wide{"21x9", 2520, 1080};
    for (auto [screen, script] : {std::pair{"mei_6", ""}, std::pair{"mei_6", "press Buttons/Board\n"},
             std::pair{"Intro", "press Buttons/Share\n"}}) {
        SCOPED_TRACE(std::string(screen) + " after '" + script + "'");
        const auto args = headless_args(wide, screen);
        const json binary = binary_dump(args, script, dir);
        const json here = in_process_dump(args, script);
        ASSERT_FALSE(binary.is_discarded());
        EXPECT_EQ(binary["viewport"], json::array({2520.0, 1080.0}));
        EXPECT_EQ(binary["screen"], screen);
        // The differences as a patch from the binary's dump to this one.
        EXPECT_TRUE(binary == here) << json::diff(binary, here).dump(1);
    }
}

}
}

namespace bram::testing {
namespace {

std::string picture(test_world& t, const std::string& path) { return t.e(path).get<sprite_renderer>()->picture.text(); }

class screen_buttons : public ::testing::Test {
protected:
    screen_buttons() { t.add_content_screens(); }
    test_world t;
};

TEST_F(screen_buttons, next_and_previous_look_disabled_at_a_family_s_ends_and_keep_their_operations)
{
    for (const auto& family : glyph_families()) {
        for (int n = 1; n <= family.count; ++n) {
            std::string screen = std::string(family.prefix) + std::to_string(n);
            SCOPED_TRACE(screen);
            ASSERT_TRUE(t.load(screen));
            EXPECT_EQ(picture(t, "Buttons/Previous"), n == 1 ? "button:previous_off" : "button:previous");
            EXPECT_EQ(picture(t, "Buttons/Next"), n == family.count ? "button:next_off" : "button:next");
            // Both buttons carry the number of their own screen, not the neighbour's: on mei_1
            // each has 1. An end of the family therefore shows in the picture alone.
            EXPECT_EQ(t.e("Buttons/Next").get<button>()->arg, n);
            EXPECT_EQ(t.e("Buttons/Previous").get<button>()->arg, n);
            // Up to the menu and previous no longer share a picture.
            EXPECT_EQ(picture(t, "Buttons/Back"), "button:menu");
        }
    }
    // At the ends the press still runs and loads nothing.
    ASSERT_TRUE(t.load("mei_18"));
    t.press("Buttons/Next");
    EXPECT_EQ(t.w->current_screen(), "mei_18");
    t.press("Buttons/Previous");
    EXPECT_EQ(t.w->current_screen(), "mei_17");
}

TEST_F(screen_buttons, home_sits_top_left_on_every_screen_that_has_it)
{
    int homes = 0;
    for (const auto& screen : screen_catalogue()) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(t.load(screen));
        entity* home = nullptr;
        float left = 1e9f, top = -1e9f;
        for (auto* e : t.w->entities().draw_order()) {
            if (!e->active_in_hierarchy() || !e->get<button>())
                continue;
            vec3 p = e->world_position();
            left = std::min(left, p.x);
            top = std::max(top, p.y);
            if (e->get<sprite_renderer>()->picture.text() == "button:home")
                home = e;
        }
        if (!home)
            continue;
        ++homes;
        EXPECT_FLOAT_EQ(home->world_position().x, left);
        EXPECT_FLOAT_EQ(home->world_position().y, top);
    }
    EXPECT_GT(homes, 100);
}

TEST_F(screen_buttons, tamil_screens_show_no_latin_letters_on_their_buttons)
{
    for (const auto& screen : screen_catalogue()) {
        bool tamil = screen.rfind("Tamil", 0) == 0 || screen.rfind("mei", 0) == 0 || screen.rfind("uyir", 0) == 0;
        if (!tamil)
            continue;
        SCOPED_TRACE(screen);
        ASSERT_TRUE(t.load(screen));
        for (auto* e : t.w->entities().draw_order()) {
            auto* b = e->get<button>();
            if (!b)
                continue;
            for (char c : b->label)
                EXPECT_FALSE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << t.w->entities().path_of(*e) << ": " << b->label;
        }
    }
}

TEST_F(screen_buttons, shapes_are_pictures_in_their_menu_and_named_on_their_screens)
{
    // The order is the shapes' numbering: Shape_1 is names[0], the square, and Shape_10 is
    // names[9], the star.
    const char* names[] = {"square", "rectangle", "triangle", "pentagon", "hexagon", "diamond", "circle", "oval", "heart", "star"};
    ASSERT_TRUE(t.load("Shapes_All"));
    for (int k = 1; k <= 10; ++k) {
        std::string b = "Letters/Letter_" + std::to_string(k);
        EXPECT_EQ(picture(t, b + "/Picture"), "shape:" + std::to_string(k));
        EXPECT_EQ(t.e(b).get<button>()->arg, k);
    }
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        // The press leaves the menu, so it is loaded again for each shape.
        ASSERT_TRUE(t.load("Shapes_All"));
        t.press("Letters/Letter_" + std::to_string(k));
        ASSERT_EQ(t.w->current_screen(), "Shape_" + std::to_string(k));
        EXPECT_EQ(picture(t, "Glyph/Caption"), std::string("caption:") + names[k - 1]);
    }
}

TEST_F(screen_buttons, the_caption_switches_mark_the_state_in_force)
{
    for (const char* screen : {"English_3", "mei_1", "Shape_2", "uyir_mei_general"}) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(t.load(screen));
        auto marked = [&](const char* b) { return t.e(std::string("Buttons/") + b + "/Chosen").active_in_hierarchy(); };
        EXPECT_FALSE(marked("Caption_On"));
        EXPECT_TRUE(marked("Caption_Off")) << "the caption starts hidden";
        t.press("Buttons/Caption_On");
        EXPECT_TRUE(marked("Caption_On"));
        EXPECT_FALSE(marked("Caption_Off"));
        t.press("Buttons/Caption_On");
        EXPECT_TRUE(marked("Caption_On")) << "pressing the chosen one again keeps it";
        t.press("Buttons/Caption_Off");
        EXPECT_FALSE(marked("Caption_On"));
        EXPECT_TRUE(marked("Caption_Off"));
    }
}

TEST_F(screen_buttons, the_main_menu_shows_pictures_and_its_links_look_unlike_the_menu_button)
{
    ASSERT_TRUE(t.load("Intro"));
    EXPECT_EQ(picture(t, "Buttons/Shapes"), "button:shapes");
    EXPECT_EQ(picture(t, "Buttons/Board"), "button:board");
    EXPECT_EQ(picture(t, "Buttons/Parents"), "button:parents");
    EXPECT_EQ(picture(t, "Buttons/Rate"), "button:rate");
    EXPECT_EQ(picture(t, "Buttons/More_Apps"), "button:more_apps");
    // Words are drawn only on the tiles whose labels are the letters and numbers themselves.
    for (const char* b : {"Buttons/Shapes", "Buttons/Board", "Buttons/Parents", "Buttons/Rate", "Buttons/More_Apps"})
        EXPECT_FALSE(look::draws_label(picture(t, b).substr(7))) << b;
}

TEST_F(screen_buttons, the_gate_s_sentences_fit_the_narrowest_screen_in_both_languages)
{
    for (const char* language : {"en", "ta"}) {
        SCOPED_TRACE(language);
        auto camera = content::camera_entity();
        content::button_plan share;
        share.name = "Share";
        share.target = "Gate_Target";
        share.component = "parental_gate";
        share.operation = "cancel";
        share.picture = "button:share";
        share.gate = content::gate_path;
        content::ojson doc = content::screen_json("Gate_Fixture",
            content::ojson::array({camera, content::button_entity(share), content::parental_gate_entity(language)}));
        t.add_screen("Gate_Fixture", doc);
        t.reset_world();
        t.w->set_viewport(2048, 1536);
        ASSERT_TRUE(t.load("Gate_Fixture"));
        auto& gate = *t.e("Parental_Gate").get<parental_gate>();
        // The hold step, then the question naming each number in turn.
        t.press("Share");
        ASSERT_TRUE(gate.open());
        auto dumped = [&] {
            json d = dump_world(*t.w);
            content::layout_input in;
            in.dump = &d;
            return content::check_layout(in);
        };
        EXPECT_EQ(dumped(), std::vector<std::string>{});
        t.down_at("Parental_Gate/Panel/Hand");
        t.wait(2.0);
        t.up();
        ASSERT_NE(gate.challenge(), 0);
        // Every sentence stays on the card, clear of its rim.
        auto& sentence = *t.e("Parental_Gate/Panel/Sentence").get<mesh_renderer>();
        const float room = t.e("Parental_Gate/Panel/Card").get<sprite_renderer>()->size.x / 2 - 0.3f;
        EXPECT_LT(content::text_half_width(gate_hold_sentence(language), sentence.height), room);
        std::string widest;
        float widest_half = 0;
        for (int n = gate_number_min; n <= gate_number_max; ++n) {
            const std::string text = gate_number_sentence(language, n);
            const float half = content::text_half_width(text, sentence.height);
            EXPECT_LT(half, room) << text;
            if (half > widest_half) {
                widest = text;
                widest_half = half;
            }
        }
        // The widest question on the screen breaks none of the layout rules.
        sentence.text = widest;
        EXPECT_EQ(dumped(), std::vector<std::string>{}) << widest;
    }
}

}
}

namespace bram::testing {
namespace {

// A dump of buttons alone, as check_layout reads it: the view's pixels and
// each button's box, picture and label.
struct fixture_button {
    std::string name;
    float x, y, side;
    std::string picture = "button:home";
    std::string label = "";
};

json fixture_dump(float width, float height, const std::vector<fixture_button>& buttons)
{
    json d;
    d["viewport"] = {width, height};
    d["entities"] = json::array();
    for (const auto& b : buttons) {
        json e;
        e["path"] = "Buttons/" + b.name;
        e["name"] = b.name;
        e["active"] = true;
        e["position"] = {b.x, b.y, 0};
        e["collider"] = {{"shape", "box"}, {"enabled", true},
            {"bounds", {b.x - b.side / 2, b.y - b.side / 2, b.x + b.side / 2, b.y + b.side / 2}}};
        e["components"] = json::array({{{"class", "sprite_renderer"}, {"fields", {{"picture", b.picture}, {"size", {b.side, b.side}}}}},
            {{"class", "button"}, {"fields", {{"label", b.label}}}}});
        d["entities"].push_back(e);
    }
    return d;
}

TEST(layout_rules, letter_tiles_are_large_where_the_view_has_room_and_keep_their_distance)
{
    struct row {
        const char* what;
        float width, height;
        std::vector<fixture_button> buttons;
        std::vector<std::string> found; // a part of each problem, in order
    };
    const std::vector<row> rows = {
        {"small tiles close together at 16:9", 1920, 1080,
            {{"Letter_1", 0, 0, 1.3f}, {"Letter_2", 1.45f, 0, 1.3f}},
            {"Letter_1: the letter tile", "Letter_2: the letter tile", "Letter_1 [-0.65, -0.65 .. 0.65, 0.65] is closer than"}},
        {"the same at 4:3, where only the gap counts", 2048, 1536,
            {{"Letter_1", 0, 0, 1.3f}, {"Letter_2", 1.45f, 0, 1.3f}}, {"is closer than"}},
        {"large tiles with room between them at 16:9", 1920, 1080,
            {{"Letter_1", 0, 0, 1.6f}, {"Letter_2", 1.9f, 0, 1.6f}, {"Letter_3", 0, -1.9f, 1.6f}}, {}},
        {"a tile next to another button", 1920, 1080, {{"Letter_1", 0, 0, 1.6f}, {"Home", 0, 0.8f + 0.65f + 0.1f, 1.3f}},
            {"is closer than"}},
        {"two buttons that are not tiles may be close", 1920, 1080, {{"Home", 0, 0, 1.3f}, {"Back", 1.5f, 0, 1.3f}}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        json d = fixture_dump(r.width, r.height, r.buttons);
        content::layout_input in;
        in.dump = &d;
        auto found = content::check_layout(in);
        ASSERT_EQ(found.size(), r.found.size()) << ::testing::PrintToString(found);
        for (std::size_t k = 0; k < found.size(); ++k)
            EXPECT_NE(found[k].find(r.found[k]), std::string::npos) << found[k];
    }
}

TEST(layout_rules, labels_are_measured_by_the_contrast_of_their_colours)
{
    // White on the orange label tiles once had: 2.4:1.
    EXPECT_NEAR(look::contrast_ratio(look::rgb(255, 255, 255), look::rgb(251, 140, 0)), 2.37f, 0.01f);
    EXPECT_NEAR(look::contrast_ratio(look::rgb(0, 0, 0), look::rgb(255, 255, 255)), 21.f, 0.01f);
    EXPECT_NEAR(look::contrast_ratio(look::rgb(90, 90, 90), look::rgb(90, 90, 90)), 1.f, 0.001f);
    // Every label tile reads at 4.5:1, whatever the label: two hundred
    // labels meet every colour a label can be given.
    for (int k = 0; k < 200; ++k) {
        const std::string label = "L" + std::to_string(k);
        const look::label_look l = look::button_label_look("label", label);
        EXPECT_GE(look::contrast_ratio(l.tile, l.text), content::min_small_label_contrast) << label;
    }
}


// The star rule finds stars moved where they do not belong or drawn too pale.
TEST(star_rule, finds_stars_over_the_glyph_a_button_or_the_edge_and_a_pale_gold)
{
    const json base = in_process_dump(headless_args(shape{"4x3", 2048, 1536}, "English_1"), "");
    ASSERT_FALSE(base.is_discarded());
    ASSERT_TRUE(content::check_stars(base).empty());
    struct fault {
        const char* what;
        float x, y;
        std::array<int, 3> tint;
        const char* breach;
    } const faults[] = {
        {"over the glyph area", 0, 3, {200, 140, 60}, "covers the glyph area"},
        {"over the Reload button", 0, 0, {200, 140, 60}, "covers the button Buttons/Reload"},
        {"past the top of the view", 3.6f, 4.9f, {200, 140, 60}, "cut off by the view"},
        {"in the plain gold", 3.6f, 4.45f, {255, 255, 255}, "stands only"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        json d = base;
        float x = f.x, y = f.y;
        for (const auto& e : d["entities"])
            if (e["path"] == "Buttons/Reload" && x == 0 && y == 0) {
                x = e["position"][0].get<float>() - 0.5f;
                y = e["position"][1].get<float>();
            }
        for (auto& e : d["entities"])
            if (e["path"] == "Glyph/Stars") {
                e["position"] = {x, y, 0};
                e["components"][0]["fields"]["tint"] = {f.tint[0], f.tint[1], f.tint[2], 255};
            }
        std::string found;
        for (const auto& line : content::check_stars(d))
            found += line + "\n";
        EXPECT_NE(found.find(f.breach), std::string::npos) << found;
    }
}
}
}
