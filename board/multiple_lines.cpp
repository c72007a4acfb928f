/*
 * Draws chalk strokes, sets their colour, wipes them and marks the chosen chalk. A press on the
 * board copies a template line under a common parent, and the stroke's points go into that copy
 * until release. The colour choice changes only the template's material, so a stroke takes its
 * colour when its copy is made, and the mark reads that same material back to find its chalk
 * button.
 */
#include "board/multiple_lines.h"

#include "engine/builtins.h"
#include "engine/component_registry.h"
#include "engine/world.h"

namespace bram {

namespace {
constexpr float chalk_width = 0.3f;
}

void multiple_lines::update()
{
    const auto& p = w().input().pointer();
    // Only a press that hits the board sets click_started, so a drag that begins elsewhere draws
    // nothing when it crosses the board.
    if (p.went_down) {
        entity* hit = w().input().ray_cast(p.screen);
        if (hit && hit->name() == "Black_Board") {
            touch_space_handle();
            click_started = true;
        }
    } else if (click_started) {
        touch_space_handle();
    }
    // Tested after the point is added, so a press and release in the same frame still leaves one
    // point before the stroke ends.
    if (p.went_up)
        stop_draw();
}

void multiple_lines::touch_space_handle()
{
    entity* line = w().entities().resolve(current_line);
    if (!line) {
        entity& templ = w().entities().require(line_template, "lineTemplate");
        entity& parent = w().entities().require(lines, "lines");
        line = &w().instantiate(templ, &parent);
        current_line = line->handle();
    }
    ++number_of_points;
    entity& cam = w().entities().require(main_camera, "MainCamera");
    vec2 s = w().input().pointer().screen;
    // The depth is the distance from the camera to the plane z = 0, where the chalk lies: a camera
    // at z = -10 gives 10.
    vec3 point = w().view().screen_to_world(cam, {s.x, s.y, 0 - cam.world_position().z});
    auto& r = line->require<line_renderer>();
    r.start_color = {1, 1, 1, 1};
    r.end_color = {1, 1, 1, 1};
    r.start_width = chalk_width;
    r.end_width = chalk_width;
    r.world_space = true;
    r.set_position_count(number_of_points);
    r.positions[static_cast<std::size_t>(number_of_points - 1)] = point;
}

void multiple_lines::stop_draw()
{
    // The handle and the count are reset together, because the count is also the index of the
    // newest point: the next stroke must make its own line and begin at position 0.
    current_line = {};
    click_started = false;
    number_of_points = 0;
}

void my_board::color_select(int num)
{
    // Buttons count from 1 and the list from 0, so num 3 picks all[2]. With only three materials,
    // num 4 is logged and the template keeps its colour.
    if (num < 1 || num > 4 || static_cast<std::size_t>(num) > all.size()) {
        w().log_line("my_board.color_select: no chalk " + std::to_string(num) + "; colour unchanged");
        return;
    }
    w().entities().require(line_render, "line_render").require<line_renderer>().material =
        all[static_cast<std::size_t>(num - 1)];
}

void eraser::pointer_down()
{
    entity& board = w().entities().require(draw_all, "draw_all");
    // Only the children are marked; draw_all itself stays as the parent for later strokes.
    for (auto* line : board.children())
        w().entities().mark_for_destroy(*line);
}

template <typename T>
T& chalk_mark::through(cached<T>& cache, entity_handle h, std::string_view field)
{
    // Ids are never reused: a handle that still resolves names the entity the component was found on.
    entity& e = w().entities().require(h, field);
    if (!cache.component || !(cache.handle == h)) {
        // Emptied before the lookup and given its handle after it, so a lookup that throws cannot
        // leave an old component paired with a new handle.
        cache.component = nullptr;
        cache.component = &e.require<T>();
        cache.handle = h;
    }
    return *cache.component;
}

void chalk_mark::update()
{
    auto& chooser = through(m_chooser, board, "board");
    const line_material material = through(m_template, chooser.line_render, "line_render").material;
    // Index 0 stands when no material matches, and the last match wins when a material is listed
    // twice. With white, yellow, pink and blue listed, a pink template gives 2.
    std::size_t k = 0;
    for (std::size_t i = 0; i < chooser.all.size(); ++i)
        if (chooser.all[i] == material)
            k = i;
    // With no button for that index the mark stays where it was.
    if (k >= chalks.size())
        return;
    vec3 at = w().entities().require(chalks[k], "chalks").world_position();
    vec3 parent = owner().parent() ? owner().parent()->world_position() : vec3{};
    // The button's world position becomes an offset from the parent, so a button at x = 3 under a
    // parent at x = 1 gives 2. The mark keeps its own z, and with it its depth.
    vec3 local{at.x - parent.x, at.y - parent.y, owner().local_position.z};
    // Written only on a change, so an idle board stays idle.
    if (local.x != owner().local_position.x || local.y != owner().local_position.y)
        owner().local_position = local;
}

void register_board_components(component_registry& registry)
{
    registry.add<multiple_lines>("MultipleLines")
        .op("TouchSpaceHandle", &multiple_lines::touch_space_handle)
        .op("stop_draw", &multiple_lines::stop_draw);
    registry.add<my_board>("my_board").op("color_select", &my_board::color_select);
    registry.add<eraser>("eraser");
    registry.add<chalk_mark>("chalk_mark");
}

}
