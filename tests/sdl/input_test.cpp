/*
 * Feeds hand-built SDL events to an input_collector and checks which of them it accepts and what
 * it hands over afterwards. Small builders make the mouse, key and finger events, so these tests
 * open no window. Where positions matter a test sets the geometry first, then feeds events, and
 * then calls take() for the pointer events and back key gathered since.
 */
#include "backends/sdl/desktop_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace bram::sdl {
namespace {

TEST(desktop_input, window_points_map_to_drawable_pixels_from_the_bottom_left)
{
    // A point x, y in a window of ww by wh should land on pixel sx, sy of a dw by dh drawable. In
    // the fourth row (100, 50) gives 100 * 2 = 200 and (800 - 50) * 2 = 1500.
    struct row {
        float x, y;
        int ww, wh, dw, dh;
        float sx, sy;
    } rows[] = {
        {0, 0, 1280, 800, 1280, 800, 0, 800},
        {1280, 800, 1280, 800, 1280, 800, 1280, 0},
        {100, 50, 1280, 800, 1280, 800, 100, 750},
        // A high-density display: twice the pixels of the window's points.
        {100, 50, 1280, 800, 2560, 1600, 200, 1500},
        {640, 400, 1280, 800, 2560, 1600, 1280, 800},
    };
    for (const auto& r : rows) {
        vec2 s = window_to_screen(r.x, r.y, r.ww, r.wh, r.dw, r.dh);
        EXPECT_FLOAT_EQ(s.x, r.sx) << r.x << "," << r.y;
        EXPECT_FLOAT_EQ(s.y, r.sy) << r.x << "," << r.y;
    }
}

SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so only the member that goes with the type is filled; for motion the
    // button argument is dropped.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
    }
    return e;
}

SDL_Event key(SDL_Scancode code, bool repeat = false)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event finger(Uint32 type, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    // SDL gives finger positions as fractions of the window, from 0 to 1, not in points like the
    // mouse.
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = 2;
    return e;
}

TEST(desktop_input, the_mouse_is_one_finger_that_cannot_hover)
{
    input_collector c;
    // Pixels are twice the points on both axes, so the press at (100, 100) is expected at 200 and
    // (500 - 100) * 2 = 800.
    c.set_geometry(1000, 500, 2000, 1000);

    EXPECT_FALSE(c.feed(mouse(SDL_MOUSEMOTION, 10, 10))); // hovering is no touch
    EXPECT_FALSE(c.pending());

    EXPECT_TRUE(c.feed(mouse(SDL_MOUSEBUTTONDOWN, 100, 100)));
    EXPECT_TRUE(c.held());
    EXPECT_TRUE(c.feed(mouse(SDL_MOUSEMOTION, 150, 120)));
    EXPECT_FALSE(c.feed(mouse(SDL_MOUSEBUTTONDOWN, 150, 120, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(c.feed(finger(SDL_FINGERDOWN, 0.9f, 0.9f))); // a second finger is ignored
    EXPECT_FALSE(c.feed(mouse(SDL_MOUSEBUTTONUP, 150, 120, SDL_BUTTON_RIGHT)));
    EXPECT_TRUE(c.feed(mouse(SDL_MOUSEBUTTONUP, 160, 130)));
    EXPECT_FALSE(c.held());
    EXPECT_FALSE(c.feed(mouse(SDL_MOUSEMOTION, 170, 140)));

    frame_input in = c.take();
    // Of the eight events fed, only the three that returned true were queued.
    ASSERT_EQ(in.pointer.size(), 3u);
    EXPECT_EQ(in.pointer[0].kind, pointer_event::down);
    EXPECT_EQ(in.pointer[1].kind, pointer_event::move);
    EXPECT_EQ(in.pointer[2].kind, pointer_event::up);
    EXPECT_FLOAT_EQ(in.pointer[0].screen.x, 200);
    EXPECT_FLOAT_EQ(in.pointer[0].screen.y, 800);
    EXPECT_FLOAT_EQ(in.pointer[2].screen.x, 320);
    EXPECT_FLOAT_EQ(in.pointer[2].screen.y, 740);
    EXPECT_FALSE(in.back_key);
    EXPECT_FALSE(c.pending());
    // The first take() emptied the queue, so events are not delivered twice.
    EXPECT_TRUE(c.take().pointer.empty());
}

TEST(desktop_input, a_press_cut_off_by_lost_focus_is_released_where_it_was)
{
    input_collector c;
    c.set_geometry(100, 100, 100, 100);
    // With nothing held, release() returns false and queues nothing, or the count below would be
    // four.
    EXPECT_FALSE(c.release());
    c.feed(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    c.feed(mouse(SDL_MOUSEMOTION, 30, 40));
    EXPECT_TRUE(c.release());
    EXPECT_FALSE(c.held());
    frame_input in = c.take();
    ASSERT_EQ(in.pointer.size(), 3u);
    EXPECT_EQ(in.pointer[2].kind, pointer_event::up);
    // The up takes the place of the last motion, (30, 40), not of the press: y is 100 - 40 = 60.
    EXPECT_FLOAT_EQ(in.pointer[2].screen.x, 30);
    EXPECT_FLOAT_EQ(in.pointer[2].screen.y, 60);
}

TEST(desktop_input, escape_and_the_back_key_are_back)
{
    struct row {
        SDL_Scancode code;
        bool repeat;
        bool back;
    } rows[] = {
        {SDL_SCANCODE_ESCAPE, false, true},
        {SDL_SCANCODE_AC_BACK, false, true},
        {SDL_SCANCODE_ESCAPE, true, false}, // a held key does not go back again and again
        {SDL_SCANCODE_BACKSPACE, false, false},
        {SDL_SCANCODE_F11, false, false},
    };
    for (const auto& r : rows) {
        // A fresh collector for each row keeps one row's back key out of the next.
        input_collector c;
        EXPECT_EQ(c.feed(key(r.code, r.repeat)), r.back) << r.code;
        EXPECT_EQ(c.take().back_key, r.back) << r.code;
    }
}

}
}
