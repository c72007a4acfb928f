/*
 * Builds and runs the parents' panel: a row of glyph cells for every family, one family shown
 * large, a legend of the bands and a card for when progress is not being saved. The entities are
 * created once by build(); afterwards show_marks() writes what the record says into them and
 * lay_out() places and sizes them for the visible part of the world. m_family links the two views:
 * 0 means the rows, k the k-th family, and both functions read it, so show() sets it first.
 * update() repeats the work when the language or the visible area changes.
 */
#include "navigation/parents_panel.h"

#include "engine/builtins.h"
#include "engine/component_registry.h"
#include "engine/handler_stop.h"
#include "engine/neatness_trend.h"
#include "engine/world.h"
#include "engine/writing_level.h"
#include "navigation/parents_panel_texts.h"
#include "navigation/progress_families.h"
#include "navigation/progress_marks.h"

#include <algorithm>
#include <string>

namespace bram {

namespace {

// The English wording doubles as the key for lookup: functions here pass it around untranslated,
// and it goes through the world's texts() only when it is put on a renderer or button.
const parents_panel_texts& texts() { return english_panel_texts; }

// Room kept clear at the sides for the panel's buttons (close and reset on
// the right, back on the left in a family's large view), and a margin.
constexpr float button_column = 1.7f;
constexpr float margin = 0.3f;
constexpr float legend_band = 0.6f;
// Taken from the bottom of the panel only while the card shows.
constexpr float card_band = 1.1f;
constexpr float title_text = 0.55f;
constexpr float label_text = 0.45f;
constexpr float large_title_text = 0.7f;
constexpr float gap = 0.06f; // between two cells

// The store's reason, cut to what fits on the card's one line.
std::string card_line(const std::string& reason)
{
    // Counted in UTF-8 code points, not bytes. Bytes of the form 10xxxxxx continue a character and
    // are not counted, so the cut never splits one. A reason of 64 characters stays whole; one of
    // 70 keeps its first 64 and gains the ellipsis.
    constexpr std::size_t most = 64;
    std::string line;
    std::size_t points = 0;
    for (std::size_t i = 0; i < reason.size(); ++i) {
        const auto byte = static_cast<unsigned char>(reason[i]);
        if ((byte & 0xC0) != 0x80 && ++points > most) {
            line += "\u2026";
            break;
        }
        line += reason[i];
    }
    return line;
}

picture_name band_picture(int band) { return {picture_kind::button, "band_" + std::to_string(band)}; }

// Moves a part relative to its parent and returns it, so that the caller can set its size in the
// same statement. A missing part goes to require(), not past it silently.
entity& at(world& w, entity_handle h, float x, float y)
{
    entity& e = w.entities().require(h, "part");
    e.local_position = {x, y, 0};
    return e;
}

// Sets a text of the panel, in the interface's language.
void set_text(world& w, entity_handle h, std::string_view text, float height)
{
    auto& m = w.entities().require(h, "text").require<mesh_renderer>();
    m.text = w.texts().text(text);
    m.height = height;
}

entity_handle text_part(world& w, entity& parent, const std::string& name)
{
    // Starts without text or height; show_marks() and lay_out() fill these in.
    entity& e = w.create_entity(name, &parent);
    w.add_component<mesh_renderer>(e, "mesh_renderer");
    return {e.id()};
}

entity_handle sprite_part(world& w, entity& parent, const std::string& name, picture_name picture)
{
    entity& e = w.create_entity(name, &parent);
    w.add_component<sprite_renderer>(e, "sprite_renderer").picture = std::move(picture);
    return {e.id()};
}

// A glyph's cell: the band's tile carrying the record's count, with the
// glyph's text or its shape on it.
void add_cell(world& w, entity& parent, int k, std::vector<entity_handle>& cells, std::vector<entity_handle>& marks)
{
    // Band 0 is only a starting picture, replaced when mark_cells() reads the record.
    const entity_handle cell = sprite_part(w, parent, "Cell_" + std::to_string(k), band_picture(0));
    entity& c = w.entities().require(cell, "cell");
    w.add_component<progress_cell>(c, progress_cell::type_name);
    // The mark carries both a text and a sprite renderer, because a cell of the large view is
    // reused for families of either kind; show_glyph() enables exactly one of them.
    entity& mark = w.create_entity("Mark", &c);
    w.add_component<mesh_renderer>(mark, "mesh_renderer");
    w.add_component<sprite_renderer>(mark, "sprite_renderer");
    // The pips of the highest level it was finished at, in the cell's top right corner.
    w.add_component<sprite_renderer>(w.create_entity("Level", &c), "sprite_renderer").enabled = false;
    // Both lists grow together, so index k means the same glyph in cells and in marks.
    cells.push_back(cell);
    marks.push_back({mark.id()});
}

// The cell's child that shows the level's pips.
entity& pips_of(const entity& cell)
{
    // No handle to the pips is kept; they are found by the name add_cell() gave them, so the two
    // names must stay the same.
    for (entity* child : cell.children())
        if (child->name() == "Level")
            return *child;
    throw handler_stop("a cell of the parents' panel has no 'Level'");
}

// The level's pips in the top right corner of a cell drawn w x h.
void place_pips(world& w, entity_handle cell, float width, float height)
{
    entity& pips = pips_of(w.entities().require(cell, "cell"));
    // Sized by the shorter side, so a wide cell does not stretch the pips, and set flush with the
    // corner. A cell 1 by 0.8 gets pips of 0.424 by 0.256, centred at (0.288, 0.272).
    const float side = std::min(width, height);
    auto& s = pips.require<sprite_renderer>();
    s.size = {side * 0.53f, side * 0.32f};
    pips.local_position = {width / 2 - s.size.x / 2, height / 2 - s.size.y / 2, 0};
}

// Shows the glyph on its mark: its text, or a shape's picture.
void show_glyph(world& w, entity_handle mark, const progress_glyph_entry& g, float text, float side)
{
    entity& m = w.entities().require(mark, "mark");
    auto& words = m.require<mesh_renderer>();
    auto& picture = m.require<sprite_renderer>();
    // An empty text is what marks a glyph as a shape: the words are switched off and the picture,
    // named by the glyph's number, is switched on.
    words.text = g.text;
    words.height = text;
    words.enabled = !g.text.empty();
    picture.picture = {picture_kind::shape, std::to_string(g.number)};
    picture.size = {side, side};
    picture.enabled = g.text.empty();
}

// The record's marks on a family's cells; how many of its glyphs were finished.
int mark_cells(world& w, const progress_family& f, const std::vector<entity_handle>& cells)
{
    const auto& record = w.const_prefs().record();
    int finished = 0;
    // Stops at the shorter list, since the large view has cells enough for the biggest family and
    // a smaller one leaves the rest unused.
    for (std::size_t k = 0; k < cells.size() && k < f.glyphs.size(); ++k) {
        entity& c = w.entities().require(cells[k], "cell");
        auto& mark = c.require<progress_cell>();
        mark.screen = f.glyphs[k].screen;
        mark.completions = record.completion_count(mark.screen);
        mark.band = stars_for_completions(mark.completions);
        c.require<sprite_renderer>().picture = band_picture(mark.band);
        // A glyph without a recorded level gets an empty word and no pips. Tracing also shows no
        // pips, but its word is kept in the cell's data.
        const auto level = record.highest_level(mark.screen);
        mark.level = level ? std::string(field_word(*level)) : std::string();
        auto& pips = pips_of(c).require<sprite_renderer>();
        pips.enabled = level && *level != writing_level::trace;
        if (pips.enabled)
            pips.picture = {picture_kind::button, "level_mark_" + std::to_string(static_cast<int>(*level))};
        // Counts glyphs, not completions: counts of 3, 0 and 1 make 2 finished.
        finished += mark.completions > 0 ? 1 : 0;
    }
    return finished;
}

std::string neatness_of(const world& w, const progress_family& f)
{
    // The screens of all the family's glyphs go into one trend, so the result speaks for the
    // family and not for a single glyph. It comes back in English, for the caller to translate.
    std::vector<std::string> screens;
    for (const auto& g : f.glyphs)
        screens.push_back(g.screen);
    return std::string(trend_text(texts(), trend_of_screens(w.const_prefs().record().completions(), screens).direction()));
}

void describe_row(world& w, entity_handle row, const progress_family& f, int finished, const std::string& neatness)
{
    // Keeps the row's facts as plain values beside what is drawn; the label and neatness stay in
    // English here whatever language is on screen.
    auto& r = w.entities().require(row, "row").require<progress_row>();
    r.family = f.label;
    r.glyphs = static_cast<int>(f.glyphs.size());
    r.finished = finished;
    r.neatness = neatness;
}

}

panel_rect parents_panel::visible() const
{
    // The viewport's two opposite corners are sorted by min and max, so the rectangle holds
    // whichever way the screen's y axis runs against the world's.
    const vec2 a = w().view().world_point({0, 0});
    const vec2 b = w().view().world_point(w().view().viewport());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

family_size parents_panel::size_of(std::size_t family) const
{
    const auto& f = progress_families()[family];
    // One glyph with text is enough to treat the family as text. A width of 0 tells the layout
    // that nothing needs narrowing or widening for text.
    const bool pictures = std::all_of(f.glyphs.begin(), f.glyphs.end(), [](const auto& g) { return g.text.empty(); });
    // Without the generator's measure a glyph is taken to be an em wide.
    const float widest = family < glyph_widths.size() ? glyph_widths[family] : 1.f;
    return {static_cast<int>(f.glyphs.size()), pictures ? 0.f : widest};
}

void parents_panel::build()
{
    // show() calls this every time, so later calls must leave the existing entities alone.
    if (m_built)
        return;
    world& wd = w();
    entity& p = wd.entities().require(panel, "panel");
    m_title = text_part(wd, p, "Title");
    entity& rows = wd.create_entity("Rows", &p);
    m_rows_group = {rows.id()};
    const auto& families = progress_families();
    // The size of the largest family, which decides how many cells the shared large view needs.
    // For families of 12 and 18 it makes 18, and lay_out() turns the last 6 off while the smaller
    // one is shown.
    std::size_t most = 0;
    for (std::size_t k = 0; k < families.size(); ++k) {
        entity& row = wd.create_entity("Row_" + std::to_string(k + 1), &rows);
        wd.add_component<progress_row>(row, progress_row::type_name);
        // Its size is set in lay_out(), once the row's block is known.
        auto& touch = wd.add_component<touch_collider>(row, "touch_collider");
        touch.shape = collider_shape::box;
        // A tap on the row shows its family large.
        auto& b = wd.add_component<button>(row, "button");
        // The class and operation names must match those in register_parents_panel(), as the tap
        // is bound by these strings.
        b.target = {owner().id()};
        b.component_class = "parents_panel";
        b.operation = "show_family";
        b.has_arg = true;
        // Families are numbered from 1 here, because 0 stands for the rows in m_family.
        b.arg = static_cast<int>(k + 1);
        cells_parts parts;
        parts.group = {row.id()};
        parts.title = text_part(wd, row, "Label");
        parts.neatness = text_part(wd, row, "Neatness");
        // One cell per glyph, in the family's order; lay_out() relies on this when it uses a
        // cell's index to pick the glyph.
        for (std::size_t g = 0; g < families[k].glyphs.size(); ++g)
            add_cell(wd, row, static_cast<int>(g + 1), parts.cells, parts.marks);
        most = std::max(most, families[k].glyphs.size());
        m_rows.push_back(std::move(parts));
    }
    entity& large = wd.create_entity("Family", &p);
    // Hidden until show() picks a family.
    large.set_active(false);
    wd.add_component<progress_row>(large, progress_row::type_name);
    m_large.group = {large.id()};
    m_large.title = text_part(wd, large, "Title");
    m_large.neatness = text_part(wd, large, "Neatness");
    for (std::size_t g = 0; g < most; ++g) {
        add_cell(wd, large, static_cast<int>(g + 1), m_large.cells, m_large.marks);
        entity& cell = wd.entities().require(m_large.cells.back(), "cell");
        // The count hangs under its cell, so it moves and disappears with it.
        m_large.counts.push_back(text_part(wd, cell, "Count"));
    }
    entity& legend = wd.create_entity("Legend", &p);
    m_legend = {legend.id()};
    for (int band = 0; band < 4; ++band) {
        const entity_handle swatch = sprite_part(wd, legend, "Band_" + std::to_string(band), band_picture(band));
        m_swatches.push_back(swatch);
        // The words are a child of their swatch, so lay_out() gives their place relative to it.
        m_swatch_words.push_back(text_part(wd, wd.entities().require(swatch, "swatch"), "Words"));
    }
    show_button_labels();
    m_built = true;
}

void parents_panel::show_button_labels()
{
    world& wd = w();
    // Remembered so that update() can tell when another language has been chosen.
    m_language = wd.texts().language();
    // The reset and back buttons are optional: an unset handle is skipped, but one that is set
    // must resolve to an entity with a button.
    if (reset)
        wd.entities().require(reset, "reset").require<button>().label = wd.texts().text(texts().reset);
    if (back)
        wd.entities().require(back, "back").require<button>().label = wd.texts().text(texts().back);
}

void parents_panel::show_marks()
{
    world& wd = w();
    const auto& families = progress_families();
    // The rows are refreshed even while a family is shown large, so they are up to date whenever
    // they reappear.
    for (std::size_t k = 0; k < families.size() && k < m_rows.size(); ++k) {
        const std::string neatness = neatness_of(wd, families[k]);
        describe_row(wd, m_rows[k].group, families[k], mark_cells(wd, families[k], m_rows[k].cells), neatness);
        set_text(wd, m_rows[k].neatness, neatness, min_text);
    }
    if (m_family > 0) {
        const progress_family& f = families[static_cast<std::size_t>(m_family - 1)];
        const std::string neatness = neatness_of(wd, f);
        // mark_cells() has to run before the loop below, which reads the completions it stores in
        // the large view's cells.
        describe_row(wd, m_large.group, f, mark_cells(wd, f, m_large.cells), neatness);
        for (std::size_t k = 0; k < f.glyphs.size() && k < m_large.counts.size(); ++k) {
            const int n = wd.entities().require(m_large.cells[k], "cell").require<progress_cell>().completions;
            wd.entities().require(m_large.counts[k], "count").require<mesh_renderer>().text =
                wd.texts().text(texts().times) + std::to_string(n);
        }
        // Written directly and not through set_text(), because two translated pieces are joined;
        // lay_out() sets the height.
        wd.entities().require(m_large.neatness, "neatness").require<mesh_renderer>().text =
            wd.texts().text(texts().neatness) + wd.texts().text(neatness);
    }
}

void parents_panel::lay_out()
{
    world& wd = w();
    const panel_rect view = visible();
    // Kept for update(), which lays out again when the visible area no longer equals this one.
    m_laid_out_for = view;
    // The card's own active state decides whether room is made for it, so show_saving_state() has
    // to run before this function.
    const bool card = not_saved && wd.entities().require(not_saved, "not_saved").active_self();
    // With the view's bottom at -5, the legend starts at -4.7, or at -3.6 while the card shows;
    // the rows end one legend band higher, at -4.1 or -3.0.
    const float bottom = view.bottom + margin + (card ? card_band : 0);
    const auto& families = progress_families();

    if (sheet) {
        auto& s = at(wd, sheet, view.mid_x(), view.mid_y()).require<sprite_renderer>();
        s.size = {view.width() - 0.2f, view.height() - 0.2f};
    }
    // The legend along the bottom, the card under it while it shows.
    const panel_rect rows_area{view.left + margin, bottom + legend_band, view.right - button_column, view.top - margin};
    const float slot = rows_area.width() / 4;
    for (std::size_t b = 0; b < m_swatches.size(); ++b) {
        // The swatch and its words side by side in the middle of their quarter.
        const float mid = rows_area.left + slot * (static_cast<float>(b) + 0.5f);
        // The swatch sits 0.95 left of the quarter's middle and its words 1.25 right of the
        // swatch, which puts them 0.3 right of that middle.
        at(wd, m_swatches[b], mid - 0.95f, bottom + legend_band / 2).require<sprite_renderer>().size = {0.45f, 0.45f};
        at(wd, m_swatch_words[b], 1.25f, 0);
        set_text(wd, m_swatch_words[b], texts().bands[b], min_text);
    }
    // With the legend at its parent's origin, the swatches' places above can be given in the
    // panel's own coordinates.
    at(wd, m_legend, 0, 0);
    if (card) {
        auto& c = at(wd, not_saved, rows_area.mid_x(), view.bottom + margin + card_band / 2).require<sprite_renderer>();
        c.size = {rows_area.width(), card_band - 0.1f};
    }

    // The height is not known yet; it is filled in below from the layout of the rows.
    at(wd, m_title, rows_area.mid_x(), 0);
    std::vector<family_size> sizes;
    for (std::size_t k = 0; k < families.size(); ++k)
        sizes.push_back(size_of(k));
    const rows_layout rows = lay_out_rows(rows_area, sizes);
    set_text(wd, m_title, texts().title, title_text);
    wd.entities().require(m_title, "title").local_position.y = rows.title_y;
    for (std::size_t k = 0; k < m_rows.size() && k < rows.rows.size(); ++k) {
        const row_place& r = rows.rows[k];
        const cells_parts& parts = m_rows[k];
        // The row's entity stands at the middle of its block, so that a collider of the block's
        // size covers exactly the block.
        entity& row = at(wd, parts.group, r.block.mid_x(), r.block.mid_y());
        row.require<touch_collider>().size = {r.block.width(), r.block.height()};
        // The layout gives places in the panel's coordinates, but the row's parts are its
        // children, so the row's centre is taken off each. In a block from -6 to 4 the centre is
        // -1, and a label at -4.85 goes to -3.85.
        const float ox = r.block.mid_x(), oy = r.block.mid_y();
        at(wd, parts.title, r.label_x - ox, r.label_y - oy);
        set_text(wd, parts.title, families[k].label, label_text);
        at(wd, parts.neatness, r.label_x - ox, r.neatness_y - oy);
        for (std::size_t g = 0; g < parts.cells.size(); ++g) {
            const int i = static_cast<int>(g);
            // The layout's cells touch one another; drawing each a little smaller leaves the gap
            // between them.
            at(wd, parts.cells[g], r.cells.x(i) - ox, r.cells.y(i) - oy).require<sprite_renderer>().size =
                {r.cells.cell_w - gap, r.cells.cell_h - gap};
            place_pips(wd, parts.cells[g], r.cells.cell_w - gap, r.cells.cell_h - gap);
            show_glyph(wd, parts.marks[g], families[k].glyphs[g], r.text, r.cells.cell_h * 0.7f);
        }
    }

    // One family large, between the buttons' columns.
    if (m_family > 0) {
        const progress_family& f = families[static_cast<std::size_t>(m_family - 1)];
        // Both sides keep a button column free here, unlike the rows, because the back button
        // shows on the left in this view.
        const panel_rect area{view.left + button_column, bottom + legend_band, view.right - button_column,
            view.top - margin};
        const family_layout large = lay_out_family(area, size_of(static_cast<std::size_t>(m_family - 1)));
        set_text(wd, m_large.title, f.label, large_title_text);
        at(wd, m_large.title, area.mid_x(), large.title_y);
        wd.entities().require(m_large.neatness, "neatness").require<mesh_renderer>().height = min_text;
        at(wd, m_large.neatness, area.mid_x(), large.neatness_y);
        const float side = large.cells.cell_h;
        for (std::size_t g = 0; g < m_large.cells.size(); ++g) {
            entity& cell = wd.entities().require(m_large.cells[g], "cell");
            // Cells are switched both ways, since the family shown before may have had fewer or
            // more glyphs.
            const bool used = g < f.glyphs.size();
            cell.set_active(used);
            if (!used)
                continue;
            const int i = static_cast<int>(g);
            at(wd, m_large.cells[g], large.cells.x(i), large.cells.y(i)).require<sprite_renderer>().size =
                {large.cells.cell_w - gap * 2, side - gap * 2};
            place_pips(wd, m_large.cells[g], large.cells.cell_w - gap * 2, side - gap * 2);
            show_glyph(wd, m_large.marks[g], f.glyphs[g], large.text, side * 0.55f);
            // The glyph is raised a tenth of the cell's height to make room for the count under
            // it: in a cell 2 high it moves up 0.2 and the count goes 0.64 below the middle.
            wd.entities().require(m_large.marks[g], "mark").local_position = {0, side * 0.1f, 0};
            at(wd, m_large.counts[g], 0, -side * 0.32f);
            wd.entities().require(m_large.counts[g], "count").require<mesh_renderer>().height = large.count_text;
        }
    }
}

void parents_panel::show_saving_state()
{
    if (!not_saved)
        return;
    // An empty reason means there is nothing to warn of, and the card is hidden.
    const std::string reason = w().const_prefs().memory_only_reason();
    w().entities().require(not_saved, "not_saved").set_active(!reason.empty());
    if (reason.empty())
        return;
    if (not_saved_headline)
        set_text(w(), not_saved_headline, texts().not_saved, min_text);
    // The reason is shown as the store gives it, only shortened; unlike the headline it is not
    // translated. This part is required once there is a card.
    w().entities().require(not_saved_reason, "not_saved_reason").require<mesh_renderer>().text = card_line(reason);
}

void parents_panel::open_panel()
{
    // The order matters: the parts must exist first, the card's state must be settled before
    // show_rows() lays the panel out, and the panel is activated only when everything is in place.
    // It opens on the rows, whichever family was shown last.
    build();
    show_saving_state();
    show_rows();
    w().entities().require(panel, "panel").set_active(true);
    // From here the panel's owner holds the touches until close_panel() gives them up.
    w().input().set_modal_root(owner().id());
}

void parents_panel::close_panel()
{
    w().entities().require(panel, "panel").set_active(false);
    w().input().clear_modal_root();
}

void parents_panel::show_family(int k)
{
    // Valid numbers run from 1 to the number of families; 0 is refused too, since show(0) would
    // mean the rows. The view stays as it was.
    if (k < 1 || k > static_cast<int>(progress_families().size())) {
        w().log_line("parents' panel: no family " + std::to_string(k));
        return;
    }
    show(k);
}

void parents_panel::show_rows() { show(0); }

void parents_panel::show(int family)
{
    build();
    // Set before the two calls at the end, which both read it to decide whether to fill in the
    // large view.
    m_family = family;
    w().entities().require(m_title, "title").set_active(family == 0);
    w().entities().require(m_rows_group, "rows").set_active(family == 0);
    w().entities().require(m_large.group, "family").set_active(family != 0);
    if (back)
        w().entities().require(back, "back").set_active(family != 0);
    show_marks();
    lay_out();
}

void parents_panel::reset_record()
{
    // Clears the stored record; the cells keep copies of its counts, so show_marks() must follow
    // for the screen to change. The view that is open stays open.
    w().prefs().record().clear_record();
    w().log_line("the record of finished glyphs was reset");
    show_marks();
    lay_out();
}

void parents_panel::update()
{
    // Laid out again for a screen that changed size while the panel is open.
    if (!m_built || !w().entities().require(panel, "panel").active_self())
        return;
    // Told again in a language chosen while it is open.
    if (w().texts().language() != m_language) {
        // Between them these calls rewrite every translated text: the button labels, the card's
        // headline, the neatness and counts, then the title, row labels and legend.
        show_button_labels();
        show_saving_state();
        show_marks();
        lay_out();
        // lay_out() has just measured the visible area, so the check below would find nothing new.
        return;
    }
    // Exact comparison is enough: an unchanged view gives the same numbers again, and any
    // difference is worth a new layout.
    const panel_rect now = visible();
    if (now.left != m_laid_out_for.left || now.right != m_laid_out_for.right || now.top != m_laid_out_for.top
        || now.bottom != m_laid_out_for.bottom)
        lay_out();
}

void register_parents_panel(component_registry& registry)
{
    // These names are what buttons are bound by; "parents_panel" and "show_family" are also
    // written into each row's button by build().
    registry.add<parents_panel>("parents_panel")
        .op("open_panel", &parents_panel::open_panel)
        .op("close_panel", &parents_panel::close_panel)
        .op("reset_record", &parents_panel::reset_record)
        .op_int("show_family", &parents_panel::show_family)
        .op("show_rows", &parents_panel::show_rows);
    // The data components are registered under the same type names that build() and add_cell()
    // pass to add_component.
    registry.add<progress_row>(std::string(progress_row::type_name));
    registry.add<progress_cell>(std::string(progress_cell::type_name));
}

}
