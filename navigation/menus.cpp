/*
 * Drives the category menus from one table, whose rows say which component and operation loads
 * which screen and which ad hooks run around the load. register_menus turns each row into an
 * operation that ends in run_menu_op, while select_num is coded by hand for the two Tamil menus.
 * When a menu starts, it asks menu_glyph_screen what each of its buttons would open and puts stars
 * on those whose screen has been finished often enough. The table is built once and must not
 * change afterwards, because the registered operations keep pointers to its rows.
 */
#include "navigation/menus.h"

#include "engine/builtins.h"
#include "engine/component_registry.h"
#include "engine/world.h"
#include "glyphs/families.h"
#include "tracing/ad_hooks.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace bram {

namespace {

// One menu operation. With an argument range, the screen is prefix + num;
// an argument outside the range loads nothing (after the banner hook).
struct menu_op {
    // The views own no text, so whatever they point at must outlive the table.
    std::string_view component;
    std::string_view operation;
    bool banner;
    std::string_view screen; // the screen, or the prefix when lo > 0
    int lo;
    int hi;
    bool interstitial;
};

// The operations that open a family's screen `num` come from the family table;
// these are the others.
constexpr menu_op other_menu_ops[] = {
    {"english_manager", "capital_btn_select", false, "English_All", 0, 0, false},
    {"english_manager", "small_btn_select", false, "English_small_all", 0, 0, false},
    {"english_manager", "back_btn_select", true, "Intro", 0, 0, true},
    {"english_manager", "back_english_cap_small", true, "English_Intro", 0, 0, true},
    {"number_manager", "back_btn_select", true, "Intro", 0, 0, true},
    {"shape_manager", "back_btn_select", true, "Intro", 0, 0, true},
    {"tamil_manager", "back_btn_select", false, "Intro", 0, 0, true},
    {"tamil_manager", "back_btn_select_for_Tamil", false, "Tamil_All", 0, 0, true},
    {"mei_manager", "back_btn_select", false, "Intro", 0, 0, true},
    {"mei_manager", "back_btn_select_for_Tamil", false, "Tamil_All", 0, 0, true},
};

const std::vector<menu_op>& menu_ops()
{
    // Built on the first call and kept until the program ends, so the addresses of its rows stay
    // valid for the operations that hold them.
    static const std::vector<menu_op> ops = [] {
        std::vector<menu_op> out;
        for (const auto& f : glyph_families())
            out.push_back({f.menu, f.menu_select, f.menu_hook == menu_banner::banner, f.prefix, 1, f.count, false});
        out.insert(out.end(), std::begin(other_menu_ops), std::end(other_menu_ops));
        return out;
    }();
    return ops;
}

void run_menu_op(world& w, const menu_op& op, int num)
{
    if (op.banner)
        banner_hook(w);
    // Ranges start at 1, so lo == 0 marks an operation without an argument, and num is then
    // ignored. An argument out of range returns here and skips the interstitial hook as well as
    // the load.
    if (op.lo > 0) {
        if (num < op.lo || num > op.hi)
            return;
        w.request_load(std::string(op.screen) + std::to_string(num));
    } else {
        w.request_load(op.screen);
    }
    if (op.interstitial)
        interstitial_hook(w);
}

constexpr std::string_view aytham_screen = "Tamil_ayutha_yeluthu";

// select_num of the Tamil home menu (with_aytham) and of the consonant menu.
void select_num(world& w, int num, bool tamil_home)
{
    switch (num) {
    case 1:
        w.request_load("uyir_all");
        break;
    case 2:
        w.request_load("mei_All");
        break;
    case 3:
        // From the Tamil home menu the browser opens at its first page; from
        // the consonant menu at the page shown last.
        if (tamil_home)
            w.prefs().set_int("current_page", 0);
        w.request_load("uyir_mei_all");
        break;
    case 4:
        // On the consonant menu, 4 does nothing.
        if (tamil_home) {
            w.log().write("yes__");
            w.request_load(aytham_screen);
        }
        break;
    default:
        break;
    }
}

}

std::optional<std::string> menu_glyph_screen(std::string_view menu, std::string_view operation, int arg)
{
    // select_num is a switch and has no row in other_menu_ops, so its one glyph screen is named
    // here and must agree with case 4 there.
    if (menu == "tamil_manager" && operation == "select_num" && arg == 4)
        return std::string(aytham_screen);
    // With a prefix "X_" and a count of 12, argument 12 gives "X_12" and 13 matches no row. Rows
    // without a range are passed over, since they open menus and not glyphs.
    for (const auto& op : menu_ops())
        if (op.component == menu && op.operation == operation && op.lo > 0 && arg >= op.lo && arg <= op.hi)
            return std::string(op.screen) + std::to_string(arg);
    return std::nullopt;
}

void menu_component::start()
{
    struct starred {
        entity* button_entity;
        int stars;
    };
    // Strips are added only after the walk: each one creates an entity, which could change the
    // draw order while it is being read.
    std::vector<starred> found;
    for (entity* e : w().entities().draw_order()) {
        auto* b = e->get<button>();
        // All the menus share this C++ type, so class_name() tells which one is starting. A button
        // counts only when it targets this entity and this component and carries an argument.
        if (!b || w().entities().resolve(b->target) != &owner() || b->component_class != class_name() || !b->has_arg)
            continue;
        auto screen = menu_glyph_screen(class_name(), b->operation, b->arg);
        if (!screen)
            continue;
        const int stars = stars_for_completions(w().prefs().record().completion_count(*screen));
        if (stars == 0)
            continue;
        found.push_back({e, stars});
    }
    for (const auto& f : found)
        add_star_strip(w(), *f.button_entity, f.stars);
}

void add_star_strip(world& w, entity& button_entity, int stars)
{
    // A strip along the bottom edge of the button, over its picture.
    auto* button_sprite = button_entity.get<sprite_renderer>();
    const vec2 size = button_sprite ? button_sprite->size : vec2{1, 1};
    entity& strip = w.create_entity("Stars", &button_entity);
    // The strip's centre lies 0.36 of the height below the middle and half its own height is 0.14,
    // which together make 0.5, so it ends exactly at the button's bottom edge. A button 2 high
    // gets a strip from -0.44 to -1.
    strip.local_position = {0, -size.y * 0.36f, 0};
    auto& sprite = w.add_component<sprite_renderer>(strip, "sprite_renderer");
    sprite.picture = {picture_kind::stars, std::to_string(stars)};
    sprite.size = {size.x * 0.9f, size.y * 0.28f};
}

void register_menus(component_registry& registry)
{
    // Each menu component once, in the order its operations are listed.
    std::vector<std::string_view> names;
    for (const auto& op : menu_ops())
        if (std::find(names.begin(), names.end(), op.component) == names.end())
            names.push_back(op.component);
    for (std::string_view name : names) {
        auto b = registry.add<menu_component>(std::string(name));
        for (const auto& op : menu_ops()) {
            if (op.component != name)
                continue;
            // The lambda outlives this loop, so it keeps a pointer into the static table and not a
            // reference to the loop variable.
            const menu_op* row = &op;
            if (op.lo > 0)
                b.op_int(std::string(op.operation), [row](menu_component& c, int num) { run_menu_op(c.w(), *row, num); });
            else
                b.op(std::string(op.operation), std::function<void(menu_component&)>([row](menu_component& c) { run_menu_op(c.w(), *row, 0); }));
        }
        if (name == "tamil_manager" || name == "mei_manager") {
            bool tamil_home = name == "tamil_manager";
            b.op_int("select_num", [tamil_home](menu_component& c, int num) { select_num(c.w(), num, tamil_home); });
        }
    }
}

}
