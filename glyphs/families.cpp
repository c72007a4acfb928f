/*
 * Two constant tables hold what differs between the glyph families and between the trace
 * controllers, and small lookups search them from the front. A screen name goes into
 * find_glyph_screen and comes back as a family and a number, which family_text turns into the text
 * taught. A family's controller string is the key for find_trace_controller. Both tables are built
 * on first use and then kept, so the pointers handed out stay valid while the program runs.
 */
#include "glyphs/families.h"

#include "engine/interface_texts.h"
#include "glyphs/glyph_tables.h"

#include <algorithm>
#include <charconv>

namespace bram {

const std::vector<glyph_family>& glyph_families()
{
    // The fields of a row must stay in the order glyph_family declares them, and a field left out
    // takes its default there: walk_buttons::main, no banner, the text look, no lone screen. The
    // rows field holds the table function itself, not its result, so building this list builds no
    // stroke table.
    static const std::vector<glyph_family> families = {
        {
            .prefix = "English_",
            .label = "A-Z",
            .count = 26,
            .controller = "english_cmn",
            .back_screen = "English_All",
            .back_key = "English",
            .back_key_screen = "English_All",
            .menu = "english_manager",
            .menu_select = "letter_select",
            .menu_hook = menu_banner::banner,
            .texts = "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z",
            .rows = english_capital_rows,
        },
        {
            .prefix = "English_Small_",
            .label = "a-z",
            .count = 26,
            .controller = "english_cmn",
            .walk = walk_buttons::small,
            .back_screen = "English_small_all",
            .back_key = "English_Small",
            .back_key_screen = "English_small_all",
            .menu = "english_manager",
            .menu_select = "letter_small_select",
            .menu_hook = menu_banner::banner,
            .texts = "a b c d e f g h i j k l m n o p q r s t u v w x y z",
            .rows = english_small_rows,
        },
        {
            .prefix = "Number_",
            .label = "1-10",
            .count = 10,
            .controller = "numbers_cmn",
            .back_screen = "Numbers_All",
            .back_key = "Numbers",
            .back_key_screen = "Numbers_All",
            .menu = "number_manager",
            .menu_select = "first_letter_select",
            .menu_hook = menu_banner::banner,
            .texts = "1 2 3 4 5 6 7 8 9 10",
            .rows = number_rows,
        },
        {
            .prefix = "Shape_",
            .label = ui_text("Shapes"),
            .count = 10,
            .controller = "shape_cmn",
            .back_screen = "Shapes_All",
            // The shape screens share the menus' back key value.
            .back_key = "All",
            .back_key_screen = "Intro",
            .menu = "shape_manager",
            .menu_select = "first_letter_select",
            .menu_hook = menu_banner::banner,
            .look = glyph_look::shape_track,
            .rows = shape_rows,
        },
        {
            .prefix = "Tamil_",
            .label = "உயிர்",
            .count = 12,
            .controller = "cmn",
            .back_screen = "uyir_all",
            .back_key = "Tamil",
            .back_key_screen = "uyir_all",
            .menu = "tamil_manager",
            .menu_select = "first_letter_select",
            .texts = "அ ஆ இ ஈ உ ஊ எ ஏ ஐ ஒ ஓ ஔ",
            // The aytham: opened from the Tamil home menu, not reached by next or previous.
            .lone = {.screen = "Tamil_ayutha_yeluthu",
                .number = 13,
                .text = "ஃ",
                .back_op = "ayutha_back_btn_select",
                .back_key = "Tamil_Home"},
            .rows = tamil_vowel_rows,
        },
        {
            .prefix = "mei_",
            .label = "மெய்",
            .count = 18,
            .controller = "mei_cmn",
            // The Back button names the menu in lower case; catalogue names ignore case.
            .back_screen = "mei_all",
            .back_key = "Tamil_mei",
            .back_key_screen = "mei_All",
            .menu = "mei_manager",
            .menu_select = "first_letter_select",
            .texts = "க் ங் ச் ஞ் ட் ண் த் ந் ப் ம் ய் ர் ல் வ் ழ் ள் ற் ன்",
            .rows = tamil_consonant_rows,
        },
    };
    return families;
}

const std::vector<trace_controller_row>& trace_controller_rows()
{
    // Each controller named in the family table has its row here; the two English families share
    // one. The last row belongs to no family, which is why it carries its own back_screen.
    static const std::vector<trace_controller_row> rows = {
        {.name = "cmn", .caption = caption_kind::mesh, .ayutha_back = true},
        {.name = "english_cmn", .caption = caption_kind::mesh},
        {.name = "mei_cmn", .caption = caption_kind::sprite},
        {.name = "numbers_cmn", .caption = caption_kind::mesh},
        {.name = "shape_cmn", .caption = caption_kind::sprite},
        {.name = "uyir_mei_cmn",
            .caption = caption_kind::sprite,
            .back_screen = "uyir_all",
            .ayutha_back = true,
            .uyir_mei_back = true,
            .browser = true},
    };
    return rows;
}

glyph_screen find_glyph_screen(std::string_view screen)
{
    for (const auto& f : glyph_families()) {
        // Without the empty test, an empty screen name would match the first family that has no
        // lone screen.
        if (!f.lone.screen.empty() && screen == f.lone.screen)
            return {&f, f.lone.number, true};
        if (!screen.starts_with(f.prefix))
            continue;
        std::string_view digits = screen.substr(f.prefix.size());
        int number = 0;
        // A bare prefix such as "Tamil_" leaves no digits; from_chars then reports an error, and
        // that test must stay first because front() needs a character. "Number_10" gives 10, while
        // "Number_07", "Number_11" and "Number_1a" are refused.
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // "English_Small_3" starts with "English_" too: only a number may follow the prefix.
        if (ec == std::errc() && end == digits.data() + digits.size() && digits.front() != '0' && number >= 1
            && number <= f.count)
            return {&f, number, false};
    }
    return {};
}

const trace_controller_row* find_trace_controller(std::string_view name)
{
    // Bound by reference, since the result points into the table; a copy would be gone on return.
    const auto& rows = trace_controller_rows();
    auto it = std::find_if(rows.begin(), rows.end(), [&](const trace_controller_row& r) { return r.name == name; });
    return it == rows.end() ? nullptr : &*it;
}

std::string family_text(const glyph_family& f, int number)
{
    // The lone glyph's text is not in the list: the Tamil vowels have 12 words there, and number
    // 13 is answered here.
    if (!f.lone.screen.empty() && number == f.lone.number)
        return std::string(f.lone.text);
    // Words are counted from 1 until the wanted one is reached. Each single space ends a word, so
    // a doubled space would shift the numbers after it. A number below 1 or past the last word
    // matches nothing and falls through to the empty text.
    std::string_view rest = f.texts;
    for (int k = 1; !rest.empty(); ++k) {
        auto space = rest.find(' ');
        // For the last word space is npos, and substr then takes all that remains.
        std::string_view word = rest.substr(0, space);
        if (k == number)
            return std::string(word);
        rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    }
    return "";
}

}
