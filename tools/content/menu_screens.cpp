#include "tools/content/menu_screens.h"

#include "engine/interface_texts.h"
#include "glyphs/families.h"
#include "glyphs/tamil_letters.h"
#include "navigation/browser.h"
#include "navigation/gate_texts.h"
#include "navigation/progress_families.h"
#include "system/fonts/glyph_picture.h"
#include "tools/content/trace_screen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

namespace bram::content {

namespace {

// The family with that screen prefix; the generator stops when there is none.
const glyph_family& family(std::string_view prefix)
{
    // The whole prefix is compared, because one can begin another: "English_" and "English_Small_"
    // are separate families.
    for (const auto& f : glyph_families())
        if (f.prefix == prefix)
            return f;
    throw std::runtime_error("no glyph family with prefix '" + std::string(prefix) + "'");
}

// check_layout finds the title by the name "Title" and keeps buttons off it. Centred at 4.2 and
// 0.9 tall, it reaches from 3.75 to 4.65, below the view's top at 5.
ojson title_entity(const std::string& text)
{
    ojson e = entity_json("Title", 0, 4.2f);
    e["components"] = ojson::array({{{"class", "mesh_renderer"}, {"text", text}, {"height", 0.9}}});
    return e;
}

// Buttons that give "Menu" as their target depend on this name. The entity has no position, as it
// only carries the component.
ojson menu_entity(const std::string& component)
{
    ojson e;
    e["name"] = "Menu";
    e["components"] = ojson::array({{{"class", component}}});
    return e;
}

// The entities every screen carries.
ojson common_entities(const std::string& back_val)
{
    return ojson::array({camera_entity(), ad_manager_entity(), audio_manager_entity(), back_key_entity(back_val)});
}

button_plan menu_button(std::string name, float x, float y, std::string target, std::string component, std::string op,
    std::string label = {})
{
    button_plan b;
    b.name = std::move(name);
    b.x = x;
    b.y = y;
    b.target = std::move(target);
    b.component = std::move(component);
    b.operation = std::move(op);
    b.label = std::move(label);
    // The label and operation are read from `b`, since the parameters have been moved from by now.
    // Without a label the picture follows the operation, so "close_panel" gives
    // "button:close_panel"; callers that want another picture overwrite it afterwards.
    b.picture = b.label.empty() ? "button:" + b.operation : "button:label";
    return b;
}

// The grid that lays out a menu's letters for the view: the tiles as large
// as fit between `top` and the bottom edge, clear of the edge columns.
ojson letter_grid(float top)
{
    return {{"class", "tile_grid"}, {"top", top}, {"bottom", -4.8}, {"side_clearance", 1.8}, {"gap", 0.3},
        {"max_size", 2.4}};
}

// n numbered buttons in a grid of `cols` columns, centred below the title
// (as a 16:10 view has them; the grid lays them out again for any view).
ojson grid(const std::string& target, const std::string& component, const std::string& op, int n, int cols,
    const std::vector<std::string>& labels, float top = 2.6f, float pitch = 1.55f)
{
    ojson group = entity_json("Letters", 0, 0);
    // The tiles grow with the view, between the title and the bottom edge.
    group["components"] = ojson::array({letter_grid(3.55f)});
    group["children"] = ojson::array();
    for (int i = 0; i < n; ++i) {
        int col = i % cols;
        int row = i / cols;
        int in_row = std::min(cols, n - row * cols);
        float x = (static_cast<float>(col) - static_cast<float>(in_row - 1) / 2) * pitch;
        float y = top - static_cast<float>(row) * pitch;
        auto b = menu_button("Letter_" + std::to_string(i + 1), x, y, target, component, op, labels[static_cast<std::size_t>(i)]);
        b.arg = i + 1;
        group["children"].push_back(button_entity(b));
    }
    return group;
}

// The group's name is part of its buttons' paths, such as "Buttons/Chalk_1", which other
// components use to find them.
ojson buttons_group(std::vector<button_plan> plans)
{
    ojson group = entity_json("Buttons", 0, 0);
    group["children"] = ojson::array();
    for (const auto& s : plans)
        group["children"].push_back(button_entity(s));
    return group;
}

// Each family's widest glyph text, its ink in ems as the fonts draw it (to
// two places), for the panel to give the family's cells room for it.
ojson glyph_widths()
{
    ojson widths = ojson::array();
    for (const auto& f : progress_families()) {
        float widest = 0;
        for (const auto& g : f.glyphs)
            if (!g.text.empty())
                widest = std::max(widest, text::text_ink_width_em(g.text));
        widths.push_back(std::round(static_cast<double>(widest) * 100) / 100);
    }
    return widths;
}

// The parents' panel: a shade over the menu and a sheet, on which the panel
// lays out its rows for the screen it is on; a close button and the reset,
// which asks the gate again, at the right edge, and the way back from one
// family to the rows at the left. The panel sets the texts.
ojson parents_panel_entity()
{
    const std::string root = "Parents_Panel";
    const std::string panel = root + "/Panel";
    ojson e = entity_json(root, 0, 0);
    e["components"] = ojson::array({{{"class", "parents_panel"}, {"panel", panel}, {"sheet", panel + "/Sheet"},
        {"back", panel + "/Back"}, {"reset", panel + "/Reset"}, {"not_saved", panel + "/Not_Saved"},
        {"not_saved_headline", panel + "/Not_Saved/Headline"}, {"not_saved_reason", panel + "/Not_Saved/Reason"}, {"glyph_widths", glyph_widths()}},
        {{"class", "language_choice"}, {"buttons", {panel + "/Language_English", panel + "/Language_Tamil"}}}});
    ojson p = entity_json("Panel", 0, 0);
    p["active"] = false;
    ojson shade = entity_json("Shade", 0, 0);
    shade["components"] = ojson::array({{{"class", "sprite_renderer"}, {"picture", "button:gate_shade"}, {"size", {30, 10.4}}}});
    ojson sheet = entity_json("Sheet", 0, 0);
    sheet["components"] = ojson::array({{{"class", "sprite_renderer"}, {"picture", "button:gate_card"}, {"size", {13, 9.8}}}});
    button_plan close = menu_button("Close", 0, 0, root, "parents_panel", "close_panel");
    place_at_edge(close, anchor_edge::right, top_row);
    close.picture = "button:close";
    button_plan reset = menu_button("Reset", 0, 0, root, "parents_panel", "reset_record", "Reset");
    place_at_edge(reset, anchor_edge::right, bottom_row);
    reset.gate = gate_path;
    // The interface's language, each named in its own script, the one in force framed.
    std::vector<button_plan> languages;
    for (const auto& [name, arg, label] : {std::tuple{"Language_English", 1, "English"}, std::tuple{"Language_Tamil", 2, "தமிழ்"}}) {
        button_plan b = menu_button(name, 0, 0, root, "language_choice", "choose_language", label);
        b.arg = arg;
        place_at_edge(b, anchor_edge::right, row(languages.size() == 0 ? 2 : 3));
        languages.push_back(b);
    }
    button_plan back = menu_button("Back", 0, 0, root, "parents_panel", "show_rows", "Back");
    place_at_edge(back, anchor_edge::left, top_row);
    ojson back_entity = button_entity(back);
    back_entity["active"] = false;
    // Under the rows, only while the preferences are kept in memory: a calm
    // card telling the adult that progress is not being saved, and why.
    ojson not_saved = entity_json("Not_Saved", 0, -4.4f);
    not_saved["active"] = false;
    not_saved["components"] =
        ojson::array({{{"class", "sprite_renderer"}, {"picture", "button:gate_card"}, {"size", {10.4, 1.0}}}});
    ojson headline = entity_json("Headline", 0, 0.2f);
    headline["components"] = ojson::array({{{"class", "mesh_renderer"}, {"text", ""}, {"height", 0.38}}});
    ojson reason = entity_json("Reason", 0, -0.22f);
    reason["components"] = ojson::array({{{"class", "mesh_renderer"}, {"text", ""}, {"height", 0.38}}});
    not_saved["children"] = ojson::array({headline, reason});
    p["children"] = ojson::array({shade, sheet, not_saved, button_entity(close), button_entity(reset), back_entity,
        button_entity(languages[0]), button_entity(languages[1])});
    e["children"] = ojson::array({p});
    return e;
}

// For the adult, a moment after the gate: a store link did not open. A
// card under the title, over nothing that takes a touch.
ojson link_note_entity(const std::string& language)
{
    ojson note = entity_json("Link_Note", 0, 3.05f);
    note["active"] = false;
    note["components"] =
        ojson::array({{{"class", "sprite_renderer"}, {"picture", "button:gate_card"}, {"size", {7.6, 1.0}}}});
    ojson picture = entity_json("Picture", -3.2f, 0);
    picture["components"] =
        ojson::array({{{"class", "sprite_renderer"}, {"picture", "button:link_failed"}, {"size", {0.8, 0.8}}}});
    ojson line = entity_json("Text", 0.4f, 0);
    line["components"] =
        ojson::array({{{"class", "mesh_renderer"}, {"text", link_failed_sentence(language)}, {"height", 0.45}}});
    note["children"] = ojson::array({picture, line});
    return note;
}

named_screen intro_screen()
{
    ojson e = common_entities("Home");
    ojson main_menu;
    main_menu["name"] = "Main_Menu";
    main_menu["components"] = ojson::array(
        {{{"class", "intro"}, {"audio_on_btn", "Buttons/Music_On"}, {"audio_off_btn", "Buttons/Music_Off"}},
            {{"class", "socioshare"}}, {{"class", "link_note"}, {"note", "Link_Note"}, {"show_seconds", 4}}});
    e.push_back(main_menu);
    e.push_back(title_entity("Brambleton"));
    auto big = [](std::string name, float x, float y, std::string op, std::string label, std::string picture = {}) {
        auto b = menu_button(std::move(name), x, y, "Main_Menu", "intro", std::move(op), std::move(label));
        b.width = 2.6f;
        b.height = 2.2f;
        // A picture in place of a word; the label stays for readers of the file and of dumps.
        if (!picture.empty())
            b.picture = std::move(picture);
        return b;
    };
    auto edge = [](std::string name, anchor_edge side, float y, float inset, std::string component, std::string op,
                    std::string picture) {
        auto b = menu_button(std::move(name), 0, 0, "Main_Menu", std::move(component), std::move(op));
        place_at_edge(b, side, y, inset);
        b.picture = std::move(picture);
        return b;
    };
    // The categories in the middle; the music switch top right; the ways out
    // of the app (store links, share) along the bottom, each behind the
    // parental gate.
    std::vector<button_plan> b = {
        big("English", -4.5f, 1.3f, "english_btn_select", "ABC"),
        big("Numbers", -1.5f, 1.3f, "numbers_btn_select", "123"),
        big("Shapes", 1.5f, 1.3f, "shapes_btn_select", "shapes", "button:shapes"),
        big("Tamil", 4.5f, 1.3f, "tamil_btn_select", "அ ஆ"),
        big("Board", 0.0f, -1.5f, "board_btn_select", "board", "button:board"),
        // Each music button shows the state it stands for: Music_On is shown
        // while the music is off, Music_Off while it plays.
        edge("Music_On", anchor_edge::right, top_row, edge_inset, "intro", "audio_btn_select", "button:music_muted"),
        edge("Music_Off", anchor_edge::right, top_row, edge_inset, "intro", "audio_btn_select", "button:music_playing"),
        edge("Rate", anchor_edge::left, bottom_row, edge_inset, "intro", "rate_btn_select", "button:rate"),
        edge("More_Apps", anchor_edge::left, bottom_row, edge_inset + edge_pitch, "intro", "more_apps_btn_select",
            "button:more_apps"),
        edge("Fruits_App", anchor_edge::left, bottom_row, edge_inset + 2 * edge_pitch, "intro", "fruits_app_btn_select",
            "button:sibling_app"),
        edge("Share", anchor_edge::right, bottom_row, edge_inset, "socioshare", "OnAndroidTextSharingClick", "button:share"),
    };
    // The parents' page, top left, behind the gate like the ways out.
    auto parents = edge("Parents", anchor_edge::left, top_row, edge_inset, "parents_panel", "open_panel", "button:parents");
    parents.target = "Parents_Panel";
    parents.label = "Parents";
    b.push_back(parents);
    for (std::size_t k = 7; k < b.size(); ++k)
        b[k].gate = gate_path;
    e.push_back(buttons_group(b));
    e.push_back(parents_panel_entity());
    e.push_back(link_note_entity("en"));
    e.push_back(parental_gate_entity(""));
    return {"Intro", screen_json("Intro", e)};
}

// The top-left button of a menu: home when it leads to the main menu, up
// to the menu above otherwise.
enum class back_kind { home, up };
button_plan back_button(const std::string& component, const std::string& op, back_kind kind)
{
    auto b = menu_button("Back", 0, 0, "Menu", component, op);
    place_at_edge(b, anchor_edge::left, top_row);
    b.picture = kind == back_kind::home ? "button:home" : "button:menu";
    return b;
}

// Grids stay inside the glyph area's width (|x| <= 5), clear of the edge
// columns at 4:3: seven columns need a closer pitch than five or six.
float grid_pitch(int cols) { return cols >= 7 ? 1.45f : 1.55f; }

named_screen simple_menu(const std::string& name, const std::string& title, const std::string& component,
    const std::string& back_val, const std::string& back_op, back_kind kind, const std::string& op,
    std::vector<std::string> labels, int cols)
{
    // One component serves both the grid and the back button, so `op` and `back_op` must both be
    // operations of it. The number of labels decides how many buttons there are.
    ojson e = common_entities(back_val);
    e.push_back(menu_entity(component));
    e.push_back(title_entity(title));
    e.push_back(grid("Menu", component, op, static_cast<int>(labels.size()), cols, labels, 2.6f, grid_pitch(cols)));
    e.push_back(buttons_group({back_button(component, back_op, kind)}));
    return {name, screen_json(name, e)};
}

// The menu of a family's glyphs: one button a glyph, labelled with its text,
// calling the family's menu operation with the glyph's number.
named_screen family_menu(std::string_view prefix, const std::string& name, const std::string& title,
    const std::string& back_val, const std::string& back_op, back_kind kind, int cols)
{
    const glyph_family& f = family(prefix);
    std::vector<std::string> labels;
    // Glyph numbers start at 1 and the label of glyph k lands at index k - 1, for which grid()
    // sets the argument k. Skipping or reordering labels here would make buttons open other glyphs
    // than they show.
    for (int k = 1; k <= f.count; ++k)
        labels.push_back(family_text(f, k));
    return simple_menu(name, title, std::string(f.menu), back_val, back_op, kind, std::string(f.menu_select), labels, cols);
}

named_screen english_intro()
{
    ojson e = common_entities("All");
    e.push_back(menu_entity("english_manager"));
    e.push_back(title_entity("English"));
    auto cap = menu_button("Capitals", -2.0f, 0.5f, "Menu", "english_manager", "capital_btn_select", "ABC");
    auto small = menu_button("Small", 2.0f, 0.5f, "Menu", "english_manager", "small_btn_select", "abc");
    // The loop goes over pointers so that it changes the plans themselves; copies would lose the
    // sizes. At 3.0 wide around x = -2 and 2 the buttons leave a gap of 1.0 between them.
    for (auto* b : {&cap, &small}) {
        b->width = 3.0f;
        b->height = 2.4f;
    }
    e.push_back(buttons_group({back_button("english_manager", "back_btn_select", back_kind::home), cap, small}));
    return {"English_Intro", screen_json("English_Intro", e)};
}

named_screen tamil_home()
{
    ojson e = common_entities("All");
    e.push_back(menu_entity("tamil_manager"));
    e.push_back(title_entity("தமிழ்"));
    std::vector<button_plan> b = {back_button("tamil_manager", "back_btn_select", back_kind::home)};
    // Labels and names are paired by index, and the index + 1 becomes the argument of the shared
    // operation, so both lists must keep the same order. consonant_menu uses the same numbers for
    // its vowels and combined buttons.
    const char* labels[] = {"அ ஆ", "க் ங்", "கா கி", "ஃ"};
    const char* names[] = {"Vowels", "Consonants", "Combined", "Aytham"};
    for (int i = 0; i < 4; ++i) {
        auto s = menu_button(names[i], -4.5f + 3.0f * static_cast<float>(i), 0.5f, "Menu", "tamil_manager", "select_num", labels[i]);
        s.arg = i + 1;
        s.width = 2.6f;
        s.height = 2.2f;
        b.push_back(s);
    }
    e.push_back(buttons_group(b));
    return {"Tamil_All", screen_json("Tamil_All", e)};
}

named_screen consonant_menu()
{
    const std::string menu(family("mei_").menu);
    auto s = family_menu("mei_", "mei_All", "மெய் எழுத்துகள்", "Tamil_Home", "back_btn_select_for_Tamil", back_kind::up, 6);
    // The consonant menu also leads to the vowels and the combined letters,
    // from the right-hand column.
    auto vowels = menu_button("Vowels", 0, 0, "Menu", menu, "select_num", "அ");
    place_at_edge(vowels, anchor_edge::right, row(2));
    vowels.arg = 1;
    auto combined = menu_button("Combined", 0, 0, "Menu", menu, "select_num", "கா");
    place_at_edge(combined, anchor_edge::right, row(3));
    combined.arg = 3;
    for (auto& item : s.document["entities"])
        if (item["name"] == "Buttons") {
            item["children"].push_back(button_entity(vowels));
            item["children"].push_back(button_entity(combined));
        }
    return s;
}

named_screen browser()
{
    ojson e = common_entities("Tamil_Home");
    ojson manager;
    manager["name"] = "Game_Manager";
    ojson controller = {{"class", "uyir_mei_cmn"}};
    for (int k = 1; k <= browser_page_count; ++k)
        controller["page_" + std::to_string(k)] = "Pages/Page_" + std::to_string(k);
    manager["components"] = ojson::array({controller, {{"class", "page_visible"}}, {{"class", "letter_stars"}}});
    e.push_back(manager);
    e.push_back(title_entity("உயிர்மெய்"));
    ojson pages = entity_json("Pages", 0, 0);
    pages["children"] = ojson::array();
    // Each page holds two consonants, each with its twelve forms together
    // as one block of three columns on a card of its own.
    constexpr int per_consonant = 12;
    constexpr int per_page = browser_consonants_per_page * per_consonant;
    static_assert(browser_page_count * per_page >= combined_letter_count);
    for (int k = 1; k <= browser_page_count; ++k) {
        const std::string page_path = "Pages/Page_" + std::to_string(k);
        ojson page = entity_json("Page_" + std::to_string(k), 0, 0);
        if (k != 1)
            page["active"] = false;
        ojson cards = ojson::array();
        page["children"] = ojson::array();
        const int first = (k - 1) * per_page + 1;
        const int last = std::min(combined_letter_count, k * per_page);
        for (int g = 1; g <= (last - first) / per_consonant + 1; ++g) {
            ojson card = entity_json("Group_" + std::to_string(g), 0, 0);
            card["components"] =
                ojson::array({{{"class", "sprite_renderer"}, {"picture", "button:letter_group"}, {"size", {5, 7}}}});
            page["children"].push_back(card);
            cards.push_back(page_path + "/Group_" + std::to_string(g));
        }
        ojson grid = letter_grid(3.3f);
        grid["group_size"] = per_consonant;
        grid["group_columns"] = 3;
        grid["group_cards"] = cards;
        page["components"] = ojson::array({grid});
        for (int num = first; num <= last; ++num) {
            int slot = num - first;
            float x = (static_cast<float>(slot % 6) - 2.5f) * 1.6f;
            float y = 2.5f - static_cast<float>(slot / 6) * 1.6f;
            auto b = menu_button("Letter_" + std::to_string(num), x, y, "Game_Manager", "uyir_mei_cmn", "select_letter",
                combined_letter(num));
            b.arg = num;
            page["children"].push_back(button_entity(b));
        }
        if (k > 1) {
            auto prev = menu_button("Previous_Page", 0, 0, "Game_Manager", "uyir_mei_cmn",
                "page_" + std::to_string(k - 1) + "_select");
            place_at_edge(prev, anchor_edge::left, bottom_row);
            prev.picture = "button:previous";
            page["children"].push_back(button_entity(prev));
        }
        if (k < browser_page_count) {
            auto next = menu_button("Next_Page", 0, 0, "Game_Manager", "uyir_mei_cmn",
                "page_" + std::to_string(k + 1) + "_select");
            place_at_edge(next, anchor_edge::right, bottom_row);
            next.picture = "button:next";
            page["children"].push_back(button_entity(next));
        }
        pages["children"].push_back(page);
    }
    e.push_back(pages);
    // Home in the top-left corner as on every screen, up to the Tamil menu
    // beside it (the letters' rows leave no room below it).
    auto back = menu_button("Back", 0, 0, "Game_Manager", "uyir_mei_cmn", "ayutha_back_btn_select");
    place_at_edge(back, anchor_edge::left, top_row, edge_inset + edge_pitch);
    back.picture = "button:menu";
    auto home = menu_button("Home", 0, 0, "Game_Manager", "uyir_mei_cmn", "home_btn_select");
    place_at_edge(home, anchor_edge::left, top_row);
    home.picture = "button:home";
    e.push_back(buttons_group({back, home}));
    return {"uyir_mei_all", screen_json("uyir_mei_all", e)};
}

named_screen letter_screen()
{
    trace_screen_params p;
    p.screen = "uyir_mei_general";
    p.controller = "uyir_mei_cmn";
    p.sprite_caption = true;
    p.back_op = "uyir_mei_back_btn_select";
    p.back_val = "Tamil_Home";
    p.check_chosen_letter = true;
    p.picture = "glyph:" + combined_letter(1);
    // Until a letter is chosen the caption names the letter the picture shows.
    p.caption = combined_letter(1);
    ojson all = ojson::array();
    for (int n = 1; n <= combined_letter_count; ++n)
        all.push_back("glyph:" + combined_letter(n));
    p.extra_manager_fields["all"] = all;
    ojson loader;
    loader["name"] = "Letter_Loader";
    loader["components"] = ojson::array({{{"class", "load_uyir_mei"}, {"obj", "Glyph/Picture"}}});
    p.extra_entities.push_back(loader);
    // The caption, switched by text_visible_ and text_visible_off, shows the
    // chosen letter as well: a second loader sets its sprite the same way.
    ojson caption_loader;
    caption_loader["name"] = "Caption_Loader";
    caption_loader["components"] = ojson::array({{{"class", "load_uyir_mei"}, {"obj", "Glyph/Caption"}}});
    p.extra_entities.push_back(caption_loader);
    return {"uyir_mei_general", trace_screen(p)};
}

named_screen board_screen()
{
    ojson e = common_entities("All");
    e.push_back(menu_entity("english_manager"));
    ojson board = entity_json("Black_Board", 0, -0.3f);
    board["components"] = ojson::array({
        {{"class", "sprite_renderer"}, {"picture", "board"}, {"size", {board_width, 9.0}}},
        {{"class", "touch_collider"}, {"shape", "box"}, {"size", {board_width, 9.0}}},
    });
    board["children"] = ojson::array({entity_json("Lines", 0, 0)});
    e.push_back(board);
    ojson drawer = entity_json("Line_Drawer", 0, 0);
    drawer["components"] = ojson::array({
        {{"class", "MultipleLines"}, {"lineTemplate", "Line_Drawer/Line_Template"}, {"MainCamera", "Main Camera"},
            {"lines", "Black_Board/Lines"}},
        {{"class", "my_board"}, {"line_render", "Line_Drawer/Line_Template"},
            {"all", {"chalk_white", "chalk_yellow", "chalk_pink", "chalk_blue"}}},
    });
    ojson line_template = entity_json("Line_Template", 0, 0);
    line_template["components"] = ojson::array({{{"class", "line_renderer"}, {"material", "chalk_white"}}});
    drawer["children"] = ojson::array({line_template});
    e.push_back(drawer);
    // Home top left, the eraser bottom left, the chalks down the right.
    auto home = menu_button("Home", 0, 0, "Menu", "english_manager", "back_btn_select");
    place_at_edge(home, anchor_edge::left, top_row);
    home.picture = "button:home";
    std::vector<button_plan> b = {home};
    const char* chalks[] = {"chalk_white", "chalk_yellow", "chalk_pink", "chalk_blue"};
    ojson chalk_paths = ojson::array();
    for (int i = 0; i < 4; ++i) {
        auto c = menu_button("Chalk_" + std::to_string(i + 1), 0, 0, "Line_Drawer", "my_board", "color_select");
        place_at_edge(c, anchor_edge::right, row(i + 1));
        chalk_paths.push_back("Buttons/Chalk_" + std::to_string(i + 1));
        c.arg = i + 1;
        c.picture = std::string("button:") + chalks[i];
        b.push_back(c);
    }
    e.push_back(buttons_group(b));
    // The ring around the chosen chalk, drawn over the chalk buttons.
    button_plan first_chalk;
    place_at_edge(first_chalk, anchor_edge::right, row(1));
    ojson mark = entity_json("Chalk_Mark", first_chalk.x, first_chalk.y);
    mark["components"] = ojson::array({
        {{"class", "sprite_renderer"}, {"picture", "button:chalk_mark"}, {"size", {1.6, 1.6}}},
        {{"class", "chalk_mark"}, {"board", "Line_Drawer"}, {"chalks", chalk_paths}},
    });
    e.push_back(mark);
    button_plan eraser_place;
    place_at_edge(eraser_place, anchor_edge::left, bottom_row);
    ojson wipe = entity_json("Eraser", eraser_place.x, eraser_place.y);
    wipe["components"] = ojson::array({
        {{"class", "sprite_renderer"}, {"picture", "button:eraser"}, {"size", {button_size, button_size}}},
        {{"class", "touch_collider"}, {"shape", "box"}, {"size", {button_size, button_size}}},
        {{"class", "eraser"}, {"draw_all", "Black_Board/Lines"}},
        {{"class", "edge_anchor"}, {"edge", "left"}, {"inset", edge_inset}},
    });
    e.push_back(wipe);
    return {"BlackBoard", screen_json("BlackBoard", e)};
}

// The shapes as pictures, large enough to tell apart without reading; the
// label keeps the shape's name for anyone reading the screen file or a dump.
named_screen shapes_menu()
{
    const glyph_family& f = family("Shape_");
    const std::string menu(f.menu);
    ojson e = common_entities("All");
    e.push_back(menu_entity(menu));
    e.push_back(title_entity("shapes"));
    ojson group = entity_json("Letters", 0, 0);
    group["children"] = ojson::array();
    constexpr float size = 2.1f;
    constexpr float pitch = 2.4f;
    for (int i = 0; i < f.count; ++i) {
        // Column 2 is the middle, at x = 0. Shape 8 has i = 7, so column 2 of row 1: x = 0 and y =
        // 1.3 - 2.4 = -1.1. The outer tiles reach 4.8 + 1.05 = 5.85, inside the 4:3 view. Unlike
        // grid(), a short last row would start at the left.
        float x = (static_cast<float>(i % 5) - 2) * pitch;
        float y = 1.3f - static_cast<float>(i / 5) * pitch;
        auto b = menu_button("Letter_" + std::to_string(i + 1), x, y, "Menu", menu, std::string(f.menu_select),
            shape_name(i + 1));
        b.arg = i + 1;
        // Replaces "button:label", which menu_button picked because a label is set.
        b.picture = "button:shape_tile";
        b.width = size;
        b.height = size;
        // Converted before the picture is added, because the child goes into the button's JSON and
        // not into the plan.
        ojson button = button_entity(b);
        // The shape in a colour of its own: the tint darkens the pale track colour.
        static const int tints[5][3] = {{90, 150, 255}, {255, 120, 90}, {110, 200, 110}, {200, 120, 230}, {255, 180, 60}};
        // With five tints and five columns, the shapes in one column share a colour.
        const int* tint = tints[i % 5];
        ojson picture = entity_json("Picture", 0, 0);
        picture["components"] = ojson::array({{{"class", "sprite_renderer"}, {"picture", "shape:" + std::to_string(i + 1)},
            {"size", {1.6, 1.6}}, {"tint", {tint[0], tint[1], tint[2], 255}}}});
        // The list is set whole, so the picture is the button's only child. Its position of 0, 0
        // puts it at the middle of the tile.
        button["children"] = ojson::array({picture});
        group["children"].push_back(button);
    }
    e.push_back(group);
    e.push_back(buttons_group({back_button(menu, "back_btn_select", back_kind::home)}));
    return {"Shapes_All", screen_json("Shapes_All", e)};
}

}

// An unknown family prefix throws out of here, so the caller gets the full list or none at all.
std::vector<named_screen> menu_screens()
{
    std::vector<named_screen> out;
    out.push_back(intro_screen());
    out.push_back(english_intro());
    out.push_back(family_menu("English_", "English_All", "ABC", "English_Cap_Small", "back_english_cap_small", back_kind::up, 7));
    out.push_back(family_menu("English_Small_", "English_small_all", "abc", "English_Cap_Small", "back_english_cap_small",
        back_kind::up, 7));
    out.push_back(family_menu("Number_", "Numbers_All", "123", "All", "back_btn_select", back_kind::home, 5));
    out.push_back(shapes_menu());
    out.push_back(tamil_home());
    out.push_back(family_menu("Tamil_", "uyir_all", "உயிர் எழுத்துகள்", "Tamil_Home", "back_btn_select_for_Tamil",
        back_kind::up, 6));
    out.push_back(consonant_menu());
    out.push_back(browser());
    out.push_back(letter_screen());
    out.push_back(board_screen());
    return out;
}

}
