#include "tools/content/menu_screens.h"

#include "tools/content/trace_screen.h"

namespace bram::content {

namespace {

const char* const consonant_bases[] = {
    "க", "ங", "ச", "ஞ", "ட", "ண", "த", "ந", "ப", "ம", "ய", "ர", "ல", "வ", "ழ", "ள", "ற", "ன"};
const char* const vowel_signs[] = {"", "ா", "ி", "ீ", "ு", "ூ", "ெ", "ே", "ை", "ொ", "ோ", "ௌ"};
const char* const tamil_vowels[] = {"அ", "ஆ", "இ", "ஈ", "உ", "ஊ", "எ", "ஏ", "ஐ", "ஒ", "ஓ", "ஔ"};

ojson title_entity(const std::string& text)
{
    ojson e = entity_json("Title", 0, 4.2f);
    e["components"] = ojson::array({{{"class", "mesh_renderer"}, {"text", text}, {"height", 0.9}}});
    return e;
}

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

button_spec menu_button(std::string name, float x, float y, std::string target, std::string component, std::string op,
    std::string label = {})
{
    button_spec b;
    b.name = std::move(name);
    b.x = x;
    b.y = y;
    b.target = std::move(target);
    b.component = std::move(component);
    b.operation = std::move(op);
    b.label = std::move(label);
    b.picture = b.label.empty() ? "button:" + b.operation : "button:label";
    return b;
}

// n numbered buttons in a grid of `cols` columns, centred below the title.
ojson grid(const std::string& target, const std::string& component, const std::string& op, int n, int cols,
    const std::vector<std::string>& labels, float top = 2.6f, float pitch = 1.55f)
{
    ojson group = entity_json("Letters", 0, 0);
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

ojson buttons_group(std::vector<button_spec> specs)
{
    ojson group = entity_json("Buttons", 0, 0);
    group["children"] = ojson::array();
    for (const auto& s : specs)
        group["children"].push_back(button_entity(s));
    return group;
}

named_screen intro_screen()
{
    ojson e = common_entities("Home");
    ojson main_menu;
    main_menu["name"] = "Main_Menu";
    main_menu["components"] = ojson::array(
        {{{"class", "intro"}, {"audio_on_btn", "Buttons/Music_On"}, {"audio_off_btn", "Buttons/Music_Off"}},
            {{"class", "socioshare"}}});
    e.push_back(main_menu);
    e.push_back(title_entity("Brambleton"));
    auto big = [](std::string name, float x, float y, std::string op, std::string label) {
        auto b = menu_button(std::move(name), x, y, "Main_Menu", "intro", std::move(op), std::move(label));
        b.width = 2.6f;
        b.height = 2.2f;
        return b;
    };
    std::vector<button_spec> b = {
        big("English", -4.5f, 1.3f, "english_btn_select", "ABC"),
        big("Numbers", -1.5f, 1.3f, "numbers_btn_select", "123"),
        big("Shapes", 1.5f, 1.3f, "shapes_btn_select", "shapes"),
        big("Tamil", 4.5f, 1.3f, "tamil_btn_select", "அ ஆ"),
        big("Board", 0.0f, -1.5f, "board_btn_select", "board"),
        menu_button("Music_On", 6.0f, 4.2f, "Main_Menu", "intro", "audio_btn_select"),
        menu_button("Music_Off", 6.0f, 4.2f, "Main_Menu", "intro", "audio_btn_select"),
        menu_button("Rate", -6.0f, -4.0f, "Main_Menu", "intro", "rate_btn_select"),
        menu_button("More_Apps", -4.5f, -4.0f, "Main_Menu", "intro", "more_apps_btn_select"),
        menu_button("Fruits_App", -3.0f, -4.0f, "Main_Menu", "intro", "fruits_app_btn_select"),
        menu_button("Share", 6.0f, -4.0f, "Main_Menu", "socioshare", "OnAndroidTextSharingClick"),
    };
    b[5].picture = "button:music_on";
    b[6].picture = "button:music_off";
    b[7].picture = "button:rate";
    b[8].picture = "button:more_apps";
    b[9].picture = "button:sibling_app";
    b[10].picture = "button:share";
    e.push_back(buttons_group(b));
    return {"Intro", screen_json("Intro", e)};
}

button_spec back_button(const std::string& component, const std::string& op)
{
    auto b = menu_button("Back", -6.0f, 4.2f, "Menu", component, op);
    b.picture = "button:back";
    return b;
}

std::vector<std::string> numbered_labels(int n, char first)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(first == '1' ? std::to_string(i + 1) : std::string(1, static_cast<char>(first + i)));
    return out;
}

named_screen simple_menu(const std::string& name, const std::string& title, const std::string& component,
    const std::string& back_val, const std::string& back_op, const std::string& op, std::vector<std::string> labels,
    int cols)
{
    ojson e = common_entities(back_val);
    e.push_back(menu_entity(component));
    e.push_back(title_entity(title));
    e.push_back(grid("Menu", component, op, static_cast<int>(labels.size()), cols, labels));
    e.push_back(buttons_group({back_button(component, back_op)}));
    return {name, screen_json(name, e)};
}

named_screen english_intro()
{
    ojson e = common_entities("All");
    e.push_back(menu_entity("english_manager"));
    e.push_back(title_entity("English"));
    auto cap = menu_button("Capitals", -2.0f, 0.5f, "Menu", "english_manager", "capital_btn_select", "ABC");
    auto small = menu_button("Small", 2.0f, 0.5f, "Menu", "english_manager", "small_btn_select", "abc");
    for (auto* b : {&cap, &small}) {
        b->width = 3.0f;
        b->height = 2.4f;
    }
    e.push_back(buttons_group({back_button("english_manager", "back_btn_select"), cap, small}));
    return {"English_Intro", screen_json("English_Intro", e)};
}

named_screen tamil_home()
{
    ojson e = common_entities("All");
    e.push_back(menu_entity("tamil_manager"));
    e.push_back(title_entity("தமிழ்"));
    std::vector<button_spec> b = {back_button("tamil_manager", "back_btn_select")};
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

named_screen vowel_menu()
{
    std::vector<std::string> labels(std::begin(tamil_vowels), std::end(tamil_vowels));
    return simple_menu("uyir_all", "உயிர் எழுத்துகள்", "tamil_manager", "Tamil_Home", "back_btn_select_for_Tamil",
        "first_letter_select", labels, 6);
}

named_screen consonant_menu()
{
    std::vector<std::string> labels;
    for (const char* c : consonant_bases)
        labels.push_back(std::string(c) + "்");
    auto s = simple_menu("mei_All", "மெய் எழுத்துகள்", "mei_manager", "Tamil_Home", "back_btn_select_for_Tamil",
        "first_letter_select", labels, 6);
    // The consonant menu also leads to the vowels and the combined letters.
    auto vowels = menu_button("Vowels", 6.0f, 1.0f, "Menu", "mei_manager", "select_num", "அ");
    vowels.arg = 1;
    auto combined = menu_button("Combined", 6.0f, -0.6f, "Menu", "mei_manager", "select_num", "கா");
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
    for (int k = 1; k <= 5; ++k)
        controller["page_" + std::to_string(k)] = "Pages/Page_" + std::to_string(k);
    manager["components"] = ojson::array({controller, {{"class", "page_visible"}}});
    e.push_back(manager);
    e.push_back(title_entity("உயிர்மெய்"));
    ojson pages = entity_json("Pages", 0, 0);
    pages["children"] = ojson::array();
    // Each page holds 45 letters in consonant order, nine to a row, so the
    // buttons stay 15 mm wide and the page fits a 4:3 screen.
    constexpr int per_page = 45;
    constexpr int per_row = 9;
    for (int k = 1; k <= 5; ++k) {
        ojson page = entity_json("Page_" + std::to_string(k), 0, 0);
        if (k != 1)
            page["active"] = false;
        page["children"] = ojson::array();
        for (int num = (k - 1) * per_page + 1; num <= std::min(216, k * per_page); ++num) {
            int slot = (num - 1) % per_page;
            float x = (static_cast<float>(slot % per_row) - 4.0f) * 1.32f;
            float y = 2.75f - static_cast<float>(slot / per_row) * 1.33f;
            auto b = menu_button("Letter_" + std::to_string(num), x, y, "Game_Manager", "uyir_mei_cmn", "select_letter",
                combined_letter(num));
            b.arg = num;
            b.width = 1.2f;
            b.height = 1.25f;
            page["children"].push_back(button_entity(b));
        }
        if (k > 1) {
            auto prev = menu_button("Previous_Page", -6.0f, -4.0f, "Game_Manager", "uyir_mei_cmn",
                "page_" + std::to_string(k - 1) + "_select");
            prev.picture = "button:previous";
            page["children"].push_back(button_entity(prev));
        }
        if (k < 5) {
            auto next = menu_button("Next_Page", 6.0f, -4.0f, "Game_Manager", "uyir_mei_cmn",
                "page_" + std::to_string(k + 1) + "_select");
            next.picture = "button:next";
            page["children"].push_back(button_entity(next));
        }
        pages["children"].push_back(page);
    }
    e.push_back(pages);
    auto back = menu_button("Back", -6.0f, 4.2f, "Game_Manager", "uyir_mei_cmn", "ayutha_back_btn_select");
    back.picture = "button:back";
    auto home = menu_button("Home", 6.0f, 4.2f, "Game_Manager", "uyir_mei_cmn", "home_btn_select");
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
    p.picture = "glyph:" + combined_letter(1);
    // Until a letter is chosen the caption names the letter the picture shows.
    p.caption = combined_letter(1);
    ojson all = ojson::array();
    for (int n = 1; n <= 216; ++n)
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
        {{"class", "sprite_renderer"}, {"picture", "board"}, {"size", {10.4, 9.0}}},
        {{"class", "touch_collider"}, {"shape", "box"}, {"size", {10.4, 9.0}}},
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
    auto home = menu_button("Home", -6.0f, 4.2f, "Menu", "english_manager", "back_btn_select");
    home.picture = "button:home";
    std::vector<button_spec> b = {home};
    const char* chalks[] = {"chalk_white", "chalk_yellow", "chalk_pink", "chalk_blue"};
    for (int i = 0; i < 4; ++i) {
        auto c = menu_button("Chalk_" + std::to_string(i + 1), 6.0f, 2.4f - 1.5f * static_cast<float>(i), "Line_Drawer",
            "my_board", "color_select");
        c.arg = i + 1;
        c.picture = std::string("button:") + chalks[i];
        b.push_back(c);
    }
    e.push_back(buttons_group(b));
    ojson wipe = entity_json("Eraser", -6.0f, -4.0f);
    wipe["components"] = ojson::array({
        {{"class", "sprite_renderer"}, {"picture", "button:eraser"}, {"size", {button_size, button_size}}},
        {{"class", "touch_collider"}, {"shape", "box"}, {"size", {button_size, button_size}}},
        {{"class", "eraser"}, {"draw_all", "Black_Board/Lines"}},
    });
    e.push_back(wipe);
    return {"BlackBoard", screen_json("BlackBoard", e)};
}

}

std::string combined_letter(int num)
{
    int c = (num - 1) / 12;
    int v = (num - 1) % 12;
    return std::string(consonant_bases[c]) + vowel_signs[v];
}

std::vector<named_screen> menu_screens()
{
    std::vector<named_screen> out;
    out.push_back(intro_screen());
    out.push_back(english_intro());
    out.push_back(simple_menu("English_All", "ABC", "english_manager", "English_Cap_Small", "back_english_cap_small",
        "letter_select", numbered_labels(26, 'A'), 7));
    out.push_back(simple_menu("English_small_all", "abc", "english_manager", "English_Cap_Small", "back_english_cap_small",
        "letter_small_select", numbered_labels(26, 'a'), 7));
    out.push_back(simple_menu("Numbers_All", "123", "number_manager", "All", "back_btn_select", "first_letter_select",
        numbered_labels(10, '1'), 5));
    std::vector<std::string> shapes = {"square", "rectangle", "triangle", "pentagon", "hexagon", "diamond", "circle",
        "oval", "heart", "star"};
    out.push_back(simple_menu("Shapes_All", "shapes", "shape_manager", "All", "back_btn_select", "first_letter_select",
        shapes, 5));
    out.push_back(tamil_home());
    out.push_back(vowel_menu());
    out.push_back(consonant_menu());
    out.push_back(browser());
    out.push_back(letter_screen());
    out.push_back(board_screen());
    return out;
}

}
