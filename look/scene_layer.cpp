// The board's layer of scene_renderer: what lies under the newest line is
// kept as a picture, and each frame paints only the points added since.
#include "engine/builtins.h"
#include "engine/world.h"
#include "look/damage.h"
#include "look/hash_mix.h"
#include "look/scene_renderer.h"

#include <typeinfo>

namespace bram::look {

namespace {

const line_renderer* drawn_line(const entity& e)
{
    for (const auto& c : e.components()) {
        const component& held = *c;
        if (typeid(held) == typeid(line_renderer)) {
            auto* l = static_cast<const line_renderer*>(c.get());
            return l->enabled && !l->positions.empty() ? l : nullptr;
        }
    }
    return nullptr;
}

}

scene_renderer::layer_line scene_renderer::layer_line_of(const entity& e, const line_renderer& l)
{
    std::uint64_t look = mix(mix(mix(mix(mix_start, l.material), l.start_color), l.start_width), l.world_space);
    if (!l.world_space)
        look = mix(look, e.world_position());
    // A line of changing colour or width looks different all along when it grows.
    if (!one_look(l))
        look = mix(look, l.positions.size());
    return {e.id(), look, l.positions.size(), l.positions.back()};
}

void scene_renderer::drop_layer()
{
    m_layer.reset();
    m_layer_lines.clear();
}

std::size_t scene_renderer::update_layer(const world& w, float ppu, std::size_t limit)
{
    if (!m_use_layer) {
        drop_layer();
        return 0;
    }
    const entity_store& store = w.entities();
    const auto& order = store.draw_order();
    // Lines are always drawn into the layer, whole: a line drawn clipped to
    // a part of the window does not give quite the same edge pixels.
    std::size_t end = 0;
    const auto& with_lines = store.with(component_kind::line);
    for (auto it = with_lines.rbegin(); it != with_lines.rend() && end == 0; ++it)
        if ((*it)->active_in_hierarchy() && drawn_line(**it))
            end = store.order_index(**it) + 1;
    if (end == 0) {
        drop_layer();
        return 0;
    }
    // Kept as it is for the frames after: lines drawn meanwhile are added then.
    if (end > limit)
        return 0;

    // What is drawn under and between the lines, and how the view maps them.
    const vec2 vp = w.view().viewport();
    std::uint64_t base = mix(mix(mix(mix_start, vp), w.view().world_to_screen({0, 0})), ppu);
    for (const entity* e : store.with_any(kind_bit(component_kind::sprite) | kind_bit(component_kind::mesh)
             | kind_bit(component_kind::button))) {
        if (store.order_index(*e) >= end)
            break;
        if (!e->active_in_hierarchy() || drawn_line(*e))
            continue;
        base = mix(mix(base, e->id()), e->world_position());
        for (const auto& c : e->components()) {
            if (auto* s = dynamic_cast<const sprite_renderer*>(c.get())) {
                base = mix(mix(mix(mix(mix(base, s->picture.kind), s->picture.arg), s->tint), s->size), s->enabled);
                // A pulsing dot under a line (none is, as the content stands) repaints the layer as it pulses.
                if (s->enabled && s->picture.kind == picture_kind::dot
                    && dot_look_for(s->tint.a) == dot_look::previewed)
                    base = mix(base, m_pulse.step(w.time()));
            }
            else if (auto* m = dynamic_cast<const mesh_renderer*>(c.get()))
                base = mix(mix(mix(base, m->text), m->height), m->enabled);
            else if (auto* b = dynamic_cast<const button*>(c.get()))
                base = mix(base, b->label);
        }
    }

    const int width = std::max(1, static_cast<int>(vp.x));
    const int height = std::max(1, static_cast<int>(vp.y));
    const bool same_picture = m_layer && m_layer_w == width && m_layer_h == height && base == m_layer_base;
    // While the layout stays, a line can change only when it is reached for
    // change: when none but the newest was, the old lines stand as painted.
    m_reached.clear();
    const bool known = store.lines_reached_since(m_layer_mark, m_reached);
    if (same_picture && known && !m_layer_local && store.layout_changes() == m_layer_layout && end == m_layer_end
        && !m_layer_lines.empty()) {
        const layer_line& was = m_layer_lines.back();
        bool others = false;
        for (entity_id id : m_reached)
            if (const entity* e = store.resolve({id}); e && id != was.id && store.order_index(*e) < end)
                others = true;
        const entity& newest = *order[end - 1];
        if (!others && newest.id() == was.id) {
            const line_renderer* l = drawn_line(newest);
            const layer_line now = layer_line_of(newest, *l);
            if (now == was)
                return end; // nothing new
            if (now.look == was.look && now.points > was.points && l->positions[was.points - 1].x == was.last.x
                && l->positions[was.points - 1].y == was.last.y) {
                if (!m_surface.set_target(m_layer.get())) {
                    m_log("cannot draw into the board's layer: " + m_surface.last_error());
                    drop_layer();
                    return 0;
                }
                draw_line(w, *l, newest.world_position(), ppu, was.points);
                m_surface.set_target(nullptr);
                m_layer_lines.back() = now;
                return end;
            }
        }
    }

    // The lines as they are now.
    std::vector<layer_line> lines;
    std::vector<const entity*> line_entities;
    bool local = false;
    for (const entity* e : with_lines) {
        if (store.order_index(*e) >= end)
            break;
        if (!e->active_in_hierarchy())
            continue;
        if (const line_renderer* l = drawn_line(*e)) {
            lines.push_back(layer_line_of(*e, *l));
            line_entities.push_back(e);
            local = local || !l->world_space;
        }
    }
    m_layer_layout = store.layout_changes();
    m_layer_end = end;
    m_layer_local = local;

    // Only the newest line may have grown, or new lines come after all the old ones.
    std::size_t grown = 0, from = 0;
    bool incremental = same_picture && lines.size() >= m_layer_lines.size() && !m_layer_lines.empty();
    if (incremental) {
        const std::size_t old = m_layer_lines.size();
        for (std::size_t i = 0; i + 1 < old && incremental; ++i)
            incremental = lines[i] == m_layer_lines[i];
        const layer_line& was = m_layer_lines.back();
        const layer_line& now = lines[old - 1];
        if (incremental && !(now == was)) {
            const auto* l = drawn_line(*line_entities[old - 1]);
            incremental = lines.size() == old && now.id == was.id && now.look == was.look && now.points > was.points &&
                l->positions[was.points - 1].x == was.last.x && l->positions[was.points - 1].y == was.last.y;
            grown = old - 1;
            from = was.points;
        } else {
            grown = old; // the old lines stand; new ones are drawn whole
        }
    }
    if (incremental && grown == m_layer_lines.size() && lines.size() == m_layer_lines.size())
        return end; // nothing new

    if (!m_layer || m_layer_w != width || m_layer_h != height) {
        drop_layer();
        m_layer = m_surface.make_layer(width, height);
        if (!m_layer) {
            m_log("cannot make the board's layer: " + m_surface.last_error());
            return 0;
        }
        m_layer_w = width;
        m_layer_h = height;
        incremental = false;
    }
    if (!m_surface.set_target(m_layer.get())) {
        m_log("cannot draw into the board's layer: " + m_surface.last_error());
        drop_layer();
        return 0;
    }
    if (incremental) {
        for (std::size_t i = grown; i < lines.size(); ++i) {
            const entity& e = *line_entities[i];
            draw_line(w, *drawn_line(e), e.world_position(), ppu, i == grown ? from : 0);
        }
    } else {
        draw_background(w);
        for (std::size_t k = 0; k < end; ++k)
            if (order[k]->active_in_hierarchy())
                draw_entity(w, *order[k], ppu);
    }
    m_surface.set_target(nullptr);
    m_layer_base = base;
    m_layer_lines = std::move(lines);
    return end;
}

}
