#pragma once
// The free-hand line drawer: a press on the entity named "Black_Board"
// starts a line, and the line gains one point every frame until release.
#include "engine/builtins.h"
#include "engine/component.h"

#include <string_view>

namespace bram {

class line_renderer;

class multiple_lines : public component {
public:
    entity_handle current_line;  // "currentLineRenderer": the line being drawn; none between strokes
    entity_handle line_template; // copied for every new stroke
    bool click_started = false;
    int number_of_points = 0;
    entity_handle main_camera; // turns the pointer position into world points
    entity_handle lines;       // parent of every drawn line

    void update() override;
    // The operation "TouchSpaceHandle": adds one point to the current line,
    // making the line when there is none.
    void touch_space_handle();
    // Ends the stroke in progress.
    void stop_draw();

    void visit_fields(field_visitor& v) override
    {
        v("currentLineRenderer", current_line);
        v("lineTemplate", line_template);
        v.internal("clickStarted", click_started);
        v.internal("numberOfPoints", number_of_points);
        v("MainCamera", main_camera);
        v("lines", lines);
    }
};

// Chooses the chalk colour of the lines begun after the choice.
class my_board : public component {
public:
    static constexpr std::string_view type_name = "my_board";
    entity_handle line_render;
    std::vector<line_material> all; // chalk materials, one per colour button

    void color_select(int num);

    void visit_fields(field_visitor& v) override
    {
        v("line_render", line_render);
        v("all", all);
    }
};

// Wipes the board: a press on its own collider destroys every drawn line.
class eraser : public component {
public:
    entity_handle draw_all;

    void pointer_down() override;

    void visit_fields(field_visitor& v) override { v("draw_all", draw_all); }
};

// Marks the chosen chalk: every frame it sits on the chalk button whose
// material the board's line template draws with (white when none matches).
class chalk_mark : public component {
public:
    entity_handle board;               // the entity carrying my_board
    std::vector<entity_handle> chalks; // the chalk buttons, in the order of my_board.all

    void update() override;

    void visit_fields(field_visitor& v) override
    {
        v("board", board);
        v("chalks", chalks);
    }

private:
    // A component reached through a handle, kept while the handle names the
    // same entity and that entity lives; found again when either changes.
    template <typename T> struct cached {
        entity_handle handle;
        T* component = nullptr;
    };
    template <typename T> T& through(cached<T>& cache, entity_handle h, std::string_view field);

    cached<my_board> m_chooser;
    cached<line_renderer> m_template;
};

void register_board_components(class component_registry& registry);

}
