// The engine: lookups, destroys, delayed calls, routines, pointer routing,
// buttons and what happens when a screen loads.
#include "engine/dump.h"
#include "tests/support/test_world.h"

namespace bram::testing {
namespace {

using json = nlohmann::json;

// Records what it sees, so tests can watch the engine's order of events.
class probe : public component {
public:
    // Probes are made by the registry from screen data, so a test has no chance to hand them a
    // list. They share this pointer instead, which the fixture sets and clears.
    static inline std::vector<std::string>* events = nullptr;
    std::string label;
    void awake() override { note("awake"); }
    void start() override
    {
        note("start");
        // Notes the id and the number of music entities visible at this moment, so a duplicate
        // still present during start would show up as "of 2".
        if (auto* m = w().entities().first_with_tag("music"))
            note("start sees music " + std::to_string(m->id()) + " of " +
                std::to_string(w().entities().all_with_tag("music").size()));
    }
    void pointer_down() override { note("down"); }
    void pointer_enter() override { note("enter"); }
    void ping() { note("ping"); }
    void ping_int(int v) { note("ping " + std::to_string(v)); }
    // The loader fills the label through this visit, and a copied entity carries its label over.
    void visit_fields(field_visitor& v) override { v("label", label); }

private:
    void note(const std::string& what)
    {
        // With no list set, events are dropped, so a probe can outlive the fixture's list.
        if (events)
            events->push_back(label + ":" + what);
    }
};

class engine : public ::testing::Test {
protected:
    engine()
    {
        probe::events = &events;
        // The class must be registered before a screen names it. The operation names given here
        // are what buttons and delayed calls refer to.
        t.registry.add<probe>("probe").op("ping", &probe::ping).op("ping_int", &probe::ping_int);
    }
    // The list is declared after the world and so is destroyed before it. Clearing the pointer
    // first keeps probes still in the world from reaching a dead list.
    ~engine() override { probe::events = nullptr; }

    // Builds one entity. Entries of extra, such as tag, active, position or children, go on the
    // top level beside the name and would replace an entry of the same key.
    static json ent(const std::string& name, json components = json::array(), json extra = json::object())
    {
        json e = {{"name", name}, {"components", components}};
        for (auto& [k, v] : extra.items())
            e[k] = v;
        return e;
    }
    static json probe_c(const std::string& label) { return {{"class", "probe"}, {"label", label}}; }
    static json circle(float r) { return {{"class", "touch_collider"}, {"shape", "circle"}, {"radius", r}}; }
    static json screen(json entities) { return {{"entities", entities}}; }
    // Only whole entries match, so "p:ping" does not count "p:ping 7".
    std::size_t count(const std::string& text)
    {
        return static_cast<std::size_t>(std::count(events.begin(), events.end(), text));
    }

    test_world t;
    std::vector<std::string> events;
};

TEST_F(engine, screen_names_match_without_regard_to_case_and_an_unknown_one_keeps_the_screen)
{
    t.add_screen("mei_All", screen(json::array({ent("Menu")})));
    t.add_screen("Intro", screen(json::array({ent("Main")})));
    ASSERT_TRUE(t.load("Intro"));
    // The request is only noted here; the frame that follows carries it out.
    t.w->request_load("MEI_ALL");
    t.frame();
    // The current screen is named as it was added, not as it was asked for.
    EXPECT_EQ(t.w->current_screen(), "mei_All");
    t.w->request_load("No_Such_Screen");
    t.frame();
    EXPECT_EQ(t.w->current_screen(), "mei_All");
    EXPECT_NE(t.w->entities().find_path("Menu"), nullptr);
    EXPECT_TRUE(t.log.contains("unknown screen 'No_Such_Screen'"));
}

TEST_F(engine, a_load_takes_effect_after_the_running_handler_and_replaces_the_screen_entities)
{
    t.add_screen("A", screen(json::array({ent("Keep", json::array({probe_c("keep")})), ent("Old")})));
    t.add_screen("B", screen(json::array({ent("New")})));
    ASSERT_TRUE(t.load("A"));
    // Keep is marked while screen A is up, so it has to survive the change to B, which does not
    // define it.
    t.w->entities().keep_alive(t.e("Keep"));
    t.w->request_load("B");
    EXPECT_NE(t.w->entities().find_path("Old"), nullptr) << "still there until the frame ends";
    t.frame();
    EXPECT_EQ(t.w->entities().find_path("Old"), nullptr);
    EXPECT_NE(t.w->entities().find_path("New"), nullptr);
    EXPECT_NE(t.w->entities().find_path("Keep"), nullptr);
    // One start from screen A and none from the change to B.
    EXPECT_EQ(count("keep:start"), 1u) << "a kept entity does not start again";
}

TEST_F(engine, a_second_music_entity_removes_itself_before_any_start_sees_it)
{
    // Both screens define the same tagged entity, so each load brings a second one beside the one
    // that stayed.
    json music = ent("Audio_Manager", json::array({{{"class", "audio_source"}, {"clip", "music"}}, {{"class", "DontDestroy"}}}),
        {{"tag", "music"}});
    t.add_screen("A", screen(json::array({music, ent("P", json::array({probe_c("a")}))})));
    t.add_screen("B", screen(json::array({music, ent("P", json::array({probe_c("b")}))})));
    ASSERT_TRUE(t.load("A"));
    entity_id first = t.w->entities().first_with_tag("music")->id();
    for (int i = 0; i < 5; ++i) {
        // The order is B, A, B, A, B, so screen B is loaded three times.
        t.w->request_load(i % 2 ? "A" : "B");
        t.frame();
        ASSERT_EQ(t.w->entities().all_with_tag("music").size(), 1u);
        EXPECT_EQ(t.w->entities().first_with_tag("music")->id(), first) << "the first one lives for the whole run";
    }
    // Three loads of B give three starts, and each must see the first entity's id and a count of
    // 1. A duplicate removed later, at the end of the frame, would be counted as well.
    EXPECT_EQ(count("b:start sees music " + std::to_string(first) + " of 1"), 3u);
    EXPECT_FALSE(t.w->input().multi_touch());
}

TEST_F(engine, lookups_see_active_entities_only_oldest_first)
{
    // Two entities are called X and the older one is inactive, so a lookup that ignored the flag
    // would return X[0].
    t.add_screen("A", screen(json::array({ent("X", json::array(), {{"tag", "t"}, {"active", false}}), ent("X", json::array(), {{"tag", "t"}}),
                                 ent("Y", json::array(), {{"tag", "t"}})})));
    ASSERT_TRUE(t.load("A"));
    EXPECT_EQ(t.w->entities().find_by_name("X"), t.w->entities().find_path("X[1]"));
    EXPECT_EQ(t.w->entities().first_with_tag("t"), t.w->entities().find_path("X[1]"));
    // The active X and Y; the inactive X has the tag too but is left out.
    EXPECT_EQ(t.w->entities().all_with_tag("t").size(), 2u);
    // Paths are not limited to active entities, and the inactive X still takes up number 0.
    EXPECT_EQ(t.w->entities().path_of(*t.w->entities().find_path("X[0]")), "X[0]");
    EXPECT_EQ(t.w->entities().path_of(t.e("Y")), "Y");
    // The require form does not return null for a missing name but throws, which ends the handler
    // that asked.
    EXPECT_THROW(t.w->entities().require_by_name("Z"), handler_stop);
}

TEST_F(engine, destroys_wait_for_the_end_of_the_frame_and_take_delayed_calls_and_routines_along)
{
    t.add_screen("A", screen(json::array({ent("P", json::array({probe_c("p")}), {{"children", json::array({ent("Child")})}}),
                                 ent("Q", json::array({probe_c("q")}))})));
    ASSERT_TRUE(t.load("A"));
    auto* p = t.e("P").find_component("probe");
    auto* q = t.e("Q").find_component("probe");
    // P and Q ask for the same call at the same delay, so Q's ping shows that the wait was long
    // enough for P's to have come.
    p->invoke("ping", 0.1);
    q->invoke("ping", 0.1);
    t.w->scheduler().at_end_of_frame(*p, [&] { events.push_back("p:routine"); });
    t.w->entities().mark_for_destroy(t.e("P"));
    // A marked entity and its children can still be looked up until the frame ends.
    EXPECT_NE(t.w->entities().find_path("P/Child"), nullptr);
    t.frame();
    EXPECT_EQ(t.w->entities().find_path("P"), nullptr);
    EXPECT_EQ(t.w->entities().find_path("P/Child"), nullptr);
    // Runs well past the 0.1 s delay, so a call that had merely been postponed would show.
    t.wait(0.2);
    EXPECT_EQ(count("p:ping"), 0u);
    EXPECT_EQ(count("p:routine"), 0u);
    EXPECT_EQ(count("q:ping"), 1u);
}

TEST_F(engine, a_call_due_in_the_frame_its_entity_is_destroyed_does_not_run)
{
    // The destroy is asked for before the frame in which the calls fall due,
    // so the entities still exist (marked) when the calls are handed out.
    t.add_screen("A", screen(json::array({ent("P", json::array({probe_c("p")}),
                                              {{"children", json::array({ent("C", json::array({probe_c("c")}))})}}),
                                 ent("Q", json::array({probe_c("q")}))})));
    ASSERT_TRUE(t.load("A"));
    // A delay of 0 makes the calls due in the very next frame, the one that also carries out the
    // destroy.
    t.e("P").find_component("probe")->invoke("ping", 0);
    t.e("P/C").find_component("probe")->invoke("ping", 0);
    t.e("Q").find_component("probe")->invoke("ping", 0);
    // Only the parent is marked; the child's call has to be held back because of its parent.
    t.w->entities().mark_for_destroy(t.e("P"));
    t.frame();
    EXPECT_EQ(count("p:ping"), 0u);
    EXPECT_EQ(count("c:ping"), 0u) << "a child goes with its parent";
    EXPECT_EQ(count("q:ping"), 1u);
    EXPECT_EQ(t.w->entities().find_path("P"), nullptr);
}

TEST_F(engine, delayed_calls_fire_once_in_the_order_they_fall_due)
{
    t.add_screen("A", screen(json::array({ent("P", json::array({probe_c("p")}))})));
    ASSERT_TRUE(t.load("A"));
    auto* p = t.e("P").find_component("probe");
    p->invoke("ping", 0.5);
    // An unknown operation is accepted when asked for and logged only when it falls due. It must
    // not stop the ping after it.
    p->invoke("nonexistent", 0.2);
    // 29 frames of 1/60 s reach about 0.483 s; the next one reaches 0.5 and fires the ping.
    t.frames(29);
    EXPECT_EQ(count("p:ping"), 0u);
    t.frame();
    EXPECT_EQ(count("p:ping"), 1u);
    t.wait(1);
    EXPECT_EQ(count("p:ping"), 1u);
    EXPECT_TRUE(t.log.contains("has no operation 'nonexistent'"));
}

TEST_F(engine, a_press_reaches_every_collider_under_it_in_draw_order)
{
    // All four lie at the origin. Off has its collider disabled and Hidden is inactive, so neither
    // may answer.
    t.add_screen("A", screen(json::array({ent("First", json::array({circle(1), probe_c("first")})),
                                 ent("Second", json::array({circle(1), probe_c("second")})),
                                 ent("Off", json::array({{{"class", "touch_collider"}, {"enabled", false}}, probe_c("off")})),
                                 ent("Hidden", json::array({circle(1), probe_c("hidden")}), {{"active", false}})})));
    ASSERT_TRUE(t.load("A"));
    // Drops the awake and start entries of the load, leaving only what the press causes.
    events.clear();
    t.down(0, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"first:down", "second:down"}));
}

TEST_F(engine, a_path_reports_every_collider_it_enters_in_path_order)
{
    json list = json::array();
    // The entities stand at x = 4, 2, 0, -2 and -4 for k from 0 to 4, so a path from left to right
    // meets them against their draw order.
    for (int k = 0; k < 5; ++k)
        list.push_back(ent("D" + std::to_string(k), json::array({circle(0.3f), probe_c(std::to_string(k))}), {{"position", {4 - 2 * k, 0}}}));
    t.add_screen("A", screen(list));
    ASSERT_TRUE(t.load("A"));
    // Puts the pointer outside all circles first, so the next move has a known starting point.
    t.move(-6, 0);
    events.clear();
    t.move(6, 0); // one sample right across all five
    // Order along the path decides: D4 at x = -4 comes first although it is drawn last. Testing
    // only the end point would find none of them.
    EXPECT_EQ(events, (std::vector<std::string>{"4:enter", "3:enter", "2:enter", "1:enter", "0:enter"}));
    events.clear();
    t.move(6, 0.1f);
    EXPECT_TRUE(events.empty()) << "staying outside enters nothing";
}

TEST_F(engine, a_button_fires_only_when_pressed_and_released_inside_it)
{
    // The button sits on B but acts on P, and its argument 7 shows up in the noted event.
    json btn = {{"class", "button"}, {"target", "P"}, {"component", "probe"}, {"operation", "ping_int"}, {"has_arg", true}, {"arg", 7}};
    t.add_screen("A", screen(json::array({ent("P", json::array({probe_c("p")})),
                                 ent("B", json::array({{{"class", "touch_collider"}, {"shape", "box"}, {"size", {2, 2}}}, btn}))})));
    ASSERT_TRUE(t.load("A"));
    t.press("B");
    EXPECT_EQ(count("p:ping 7"), 1u);
    // Pressed inside the 2 by 2 box around the origin, then moved to x = 5 before the release.
    t.down(0, 0);
    t.move(5, 0);
    t.up();
    EXPECT_EQ(count("p:ping 7"), 1u) << "released outside";
    t.down(5, 0);
    t.move(0, 0);
    t.up();
    EXPECT_EQ(count("p:ping 7"), 1u) << "pressed outside";
}

// A guard that keeps the clicks it is given, so a test can run them later.
class keep_clicks : public click_guard {
public:
    std::vector<entity_id> held;
    // Keeps the id and no pointer, since the button may be destroyed before its click is let
    // through.
    void hold_click(entity_id button_entity) override { held.push_back(button_entity); }
};

TEST_F(engine, a_gated_click_waits_for_its_guard_and_runs_only_when_the_guard_says)
{
    t.registry.add<keep_clicks>("keep_clicks");
    // Makes the same button with a chosen gate, so the two buttons below differ only in the entity
    // they ask.
    auto gated = [](const char* gate) {
        return json{{"class", "button"}, {"target", "P"}, {"component", "probe"}, {"operation", "ping_int"},
            {"has_arg", true}, {"arg", 3}, {"gate", gate}};
    };
    json box = {{"class", "touch_collider"}, {"shape", "box"}, {"size", {2, 2}}};
    // The boxes are 2 wide and stand at x = -3 and 3, so they cover -4 to -2 and 2 to 4 and one
    // press can't hit both.
    t.add_screen("A", screen(json::array({ent("P", json::array({probe_c("p")})), ent("Guard", json::array({{{"class", "keep_clicks"}}})),
        ent("B", json::array({box, gated("Guard")}), {{"position", {-3, 0}}}),
        ent("Unguarded", json::array({box, gated("P")}), {{"position", {3, 0}}})})));
    ASSERT_TRUE(t.load("A"));
    auto& guard = *t.e("Guard").get<keep_clicks>();
    t.press("B");
    EXPECT_EQ(count("p:ping 3"), 0u) << "the click went to the guard";
    ASSERT_EQ(guard.held.size(), 1u);
    // Running the button this way does not ask the gate again; otherwise the click would go back
    // to the guard.
    EXPECT_TRUE(t.w->run_button(guard.held[0]));
    EXPECT_EQ(count("p:ping 3"), 1u) << "the guard runs the button's own operation";

    // A gate that names an entity without a guard runs nothing and says so.
    t.press("Unguarded");
    EXPECT_EQ(count("p:ping 3"), 1u);
    EXPECT_TRUE(t.log.contains("has no click guard"));

    // A button gone by the time the guard lets it through runs nothing.
    t.press("B");
    // The second click is already held when its button goes, so the guard is left with the id of
    // an entity that no longer exists.
    t.w->entities().mark_for_destroy(t.e("B"));
    t.frame();
    // An id without an entity gives false and runs nothing, so a guard need not track its buttons
    // itself.
    EXPECT_FALSE(t.w->run_button(guard.held[1]));
    EXPECT_EQ(count("p:ping 3"), 1u);
}

TEST_F(engine, a_modal_root_takes_every_press_until_it_is_released_hidden_or_gone)
{
    // Under and Inside have the same circle at the origin, so only the modal root can decide which
    // of them gets the press.
    t.add_screen("A", screen(json::array({ent("Under", json::array({probe_c("under"), circle(1)})),
        ent("Panel", json::array(), {{"children", json::array({ent("Inside", json::array({probe_c("inside"), circle(1)}))})}})})));
    ASSERT_TRUE(t.load("A"));
    t.w->input().set_modal_root(t.e("Panel").id());
    t.down(0, 0);
    t.up();
    EXPECT_EQ(count("under:down"), 0u) << "what lies under the panel does not answer";
    EXPECT_EQ(count("inside:down"), 1u);
    // The ray takes a point on the screen, so the world point is converted first. It must find the
    // entity inside the panel.
    EXPECT_EQ(t.w->input().ray_cast(t.w->view().world_to_screen({0, 0})), &t.e("Panel/Inside"));

    // The panel stays set as modal root but is inactive, and that alone lets presses through to
    // Under again.
    t.e("Panel").set_active(false);
    t.down(0, 0);
    t.up();
    EXPECT_EQ(count("under:down"), 1u) << "a hidden panel holds nothing back";
    // Shown again before it is destroyed, so that its removal, not its being hidden, is what ends
    // the modal state.
    t.e("Panel").set_active(true);
    t.w->entities().mark_for_destroy(t.e("Panel"));
    t.frame();
    EXPECT_FALSE(t.w->input().modal());
    t.down(0, 0);
    t.up();
    // The second press to reach Under; the first came while the panel was hidden.
    EXPECT_EQ(count("under:down"), 2u);
}

TEST_F(engine, components_of_inactive_entities_start_when_first_shown)
{
    t.add_screen("A", screen(json::array({ent("P", json::array({probe_c("p")}), {{"active", false}})})));
    ASSERT_TRUE(t.load("A"));
    t.frame();
    EXPECT_EQ(count("p:start"), 0u);
    // The start does not happen inside this call but is looked for after the next frame.
    t.e("P").set_active(true);
    t.frame();
    EXPECT_EQ(count("p:awake"), 1u);
    EXPECT_EQ(count("p:start"), 1u);
}

TEST_F(engine, a_copy_carries_components_fields_and_children)
{
    t.add_screen("A", screen(json::array({ent("Template", json::array({probe_c("x"), {{"class", "line_renderer"}, {"material", "chalk_pink"}}}),
                                              {{"children", json::array({ent("Kid")})}}),
                                 ent("Parent")})));
    ASSERT_TRUE(t.load("A"));
    // The copy goes under Parent and keeps its name. The different path tells it from the
    // template, which stays at the root.
    entity& copy = t.w->instantiate(t.e("Template"), &t.e("Parent"));
    EXPECT_EQ(t.w->entities().path_of(copy), "Parent/Template");
    EXPECT_EQ(copy.get<line_renderer>()->material, line_material::chalk_pink);
    // find_component gives the base class, so a cast is needed to reach the label.
    EXPECT_EQ(dynamic_cast<probe*>(copy.find_component("probe"))->label, "x");
    EXPECT_NE(t.w->entities().find_path("Parent/Template/Kid"), nullptr);
}

TEST_F(engine, the_entities_of_a_kind_are_listed_in_draw_order_as_they_come_and_go)
{
    const json sprite = {{"class", "sprite_renderer"}, {"picture", "dot"}};
    const json line = {{"class", "line_renderer"}};
    // Draw order puts a parent before its children: S1, Group, L1, S2, Plain, with indexes 0 to 4.
    t.add_screen("A", screen(json::array({ent("S1", json::array({sprite, {{"class", "chalk_mark"}}})),
                                 ent("Group", json::array(), {{"children", json::array({ent("L1", json::array({line})),
                                                                   ent("S2", json::array({sprite, line}), {{"active", false}})})}}),
                                 ent("Plain", json::array({probe_c("p")}))})));
    ASSERT_TRUE(t.load("A"));
    const entity_store& store = t.w->entities();
    auto names = [](const std::vector<entity*>& list) {
        std::vector<std::string> out;
        for (const entity* e : list)
            out.push_back(e->name());
        return out;
    };
    using list = std::vector<std::string>;
    EXPECT_EQ(names(store.with(component_kind::sprite)), (list{"S1", "S2"})) << "inactive ones too";
    EXPECT_EQ(names(store.with(component_kind::line)), (list{"L1", "S2"}));
    // S2 has both a sprite and a line but is listed once, at its place in draw order.
    EXPECT_EQ(names(store.with_any(kind_bit(component_kind::sprite) | kind_bit(component_kind::line))), (list{"S1", "L1", "S2"}));
    EXPECT_EQ(names(store.with(component_kind::steps)), (list{"S1"})) << "chalk_mark steps, probe does not";
    EXPECT_EQ(t.e("Plain").get<sprite_renderer>(), nullptr);
    EXPECT_EQ(store.order_index(t.e("Plain")), 4u);

    // Plain gains a line and L1 is marked to go; after the frame the lists must show both changes.
    t.w->add_component(t.e("Plain"), "line_renderer");
    t.w->entities().mark_for_destroy(t.e("Group/L1"));
    t.frame();
    EXPECT_EQ(names(store.with(component_kind::line)), (list{"S2", "Plain"}));
    EXPECT_EQ(names(store.with_any(kind_bit(component_kind::sprite) | kind_bit(component_kind::line))), (list{"S1", "S2", "Plain"}));
    EXPECT_NE(t.e("Plain").get<line_renderer>(), nullptr);
    // With L1 gone, Plain moves up from 4 to 3, so an index must not be kept across such changes.
    EXPECT_EQ(store.order_index(t.e("Plain")), 3u);
}

TEST_F(engine, a_line_handed_out_for_change_is_reported_once_to_each_reader)
{
    t.add_screen("A", screen(json::array({ent("L", json::array({{{"class", "line_renderer"}}})),
                                 ent("S", json::array({{{"class", "sprite_renderer"}}}))})));
    ASSERT_TRUE(t.load("A"));
    entity_store& store = t.w->entities();
    entity& l = t.e("L");
    // Each reader keeps a mark of its own, which the store moves forward at each look.
    std::uint64_t first = 0, second = 0;
    std::vector<entity_id> seen;
    // False means that the reader can't rely on the list and must take any line as changed. The
    // look still sets the mark, so the next one succeeds.
    EXPECT_FALSE(store.lines_reached_since(first, seen)) << "a first look knows nothing yet";
    EXPECT_FALSE(store.lines_reached_since(second, seen));
    auto reached = [&](std::uint64_t& mark) {
        seen.clear();
        EXPECT_TRUE(store.lines_reached_since(mark, seen));
        return seen;
    };
    using ids = std::vector<entity_id>;

    // as_const picks the const lookups, which hand the line out for reading only and are not
    // recorded.
    std::as_const(l).get<line_renderer>();
    std::as_const(l).find_component("line_renderer");
    // A change through a sprite is not recorded here, as the record is about lines only.
    t.e("S").get<sprite_renderer>()->tint = {1, 2, 3, 4};
    EXPECT_EQ(reached(first), ids{}) << "read only, or no line";

    // The line is handed out twice before anyone looks, and that comes back as a single entry.
    l.get<line_renderer>()->material = line_material::chalk_blue;
    l.require<line_renderer>().enabled = false;
    EXPECT_EQ(reached(first), ids{l.id()});
    EXPECT_EQ(reached(first), ids{});
    l.find_component("line_renderer");
    EXPECT_EQ(reached(first), ids{l.id()});
    // Two entries for three handouts: the first two were joined, and the third came after the
    // first reader had looked.
    EXPECT_EQ(reached(second), (ids{l.id(), l.id()})) << "both times since its last look";

    // A reader that stops looking while the record runs long is told it no longer knows.
    for (int i = 0; i < 10000; ++i) {
        l.components();
        reached(first);
    }
    seen.clear();
    EXPECT_FALSE(store.lines_reached_since(second, seen));
    // The failed look brought the second reader up to date, so it can follow again from there.
    EXPECT_TRUE(store.lines_reached_since(second, seen));
}

TEST_F(engine, the_layout_changes_with_entities_components_parents_and_active_flags_and_not_with_lookups)
{
    t.add_screen("A", screen(json::array({ent("P", json::array({probe_c("p")})), ent("Q")})));
    ASSERT_TRUE(t.load("A"));
    entity_store& store = t.w->entities();
    std::uint64_t at = store.layout_changes();
    // Compares with the last count seen and takes over the new one, so each act is judged by its
    // own effect only.
    auto moved = [&] {
        const bool m = store.layout_changes() != at;
        at = store.layout_changes();
        return m;
    };
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a lookup", [&] { t.e("P").find_component("probe"); }},
        {"the same active flag again", [&] { t.e("P").set_active(true); }},
        {"a frame", [&] { t.frame(); }},
    };
    for (const auto& [what, act] : cases) {
        act();
        EXPECT_FALSE(moved()) << what;
    }
    // The rows build on each other: R is made in the first and destroyed in the last, and Q must
    // be found at the root before it is put under P.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"an entity made", [&] { t.w->create_entity("R"); }},
        {"a component added", [&] { t.w->add_component(t.e("Q"), "line_renderer"); }},
        {"a parent given", [&] { store.set_parent(t.e("Q"), &t.e("P")); }},
        {"an entity hidden", [&] { t.e("P").set_active(false); }},
        {"an entity destroyed", [&] {
             // A destroy waits for the end of the frame. A frame alone was shown above to change
             // nothing, so the change comes from the destroy.
             store.mark_for_destroy(*store.find_path("R"));
             t.frame();
         }},
    };
    for (const auto& [what, act] : changes) {
        act();
        EXPECT_TRUE(moved()) << what;
    }
}

TEST_F(engine, screen_and_world_points_convert_through_the_camera)
{
    t.add_screen("A", screen(json::array({ent("Cam", json::array({{{"class", "camera"}, {"height", 10}}}), {{"position", {1, 2, -10}}})})));
    ASSERT_TRUE(t.load("A"));
    // A view 10 units high on 1000 pixels gives 100 pixels to a unit, so 1600 pixels show 16
    // units.
    t.w->set_viewport(1600, 1000);
    // The third number is the distance in front of the camera: from z = -10, a distance of 10
    // lands on z = 0.
    vec3 centre = t.w->view().screen_to_world({800, 500, 10});
    EXPECT_FLOAT_EQ(centre.x, 1);
    EXPECT_FLOAT_EQ(centre.y, 2);
    EXPECT_FLOAT_EQ(centre.z, 0) << "a camera on the negative z axis maps to the plane z = 0";
    // Half the view is 8 by 5 units, added to the camera's 1 and 2. The larger screen y gives the
    // larger world y.
    vec3 corner = t.w->view().screen_to_world({1600, 1000, 10});
    EXPECT_FLOAT_EQ(corner.x, 1 + 8);
    EXPECT_FLOAT_EQ(corner.y, 2 + 5);
    vec2 back = t.w->view().world_to_screen({corner.x, corner.y});
    EXPECT_FLOAT_EQ(back.x, 1600);
    EXPECT_FLOAT_EQ(back.y, 1000);
}

TEST_F(engine, a_tile_grid_grows_its_tiles_with_the_view_and_what_is_drawn_on_them_with_them)
{
    // Five tiles, one of them with a strip drawn on it; the grid between 1.5 and -1.5.
    auto tile = [&](int k) {
        return ent("Letter_" + std::to_string(k),
            json::array({{{"class", "sprite_renderer"}, {"size", {1, 1}}}, {{"class", "touch_collider"}, {"shape", "box"}, {"size", {1, 1}}},
                {{"class", "button"}}}));
    };
    json tiles = json::array();
    for (int k = 1; k <= 5; ++k)
        tiles.push_back(tile(k));
    // The strip is a child of the first tile, placed and sized for a tile of side 1, so its
    // numbers are also its shares of the tile.
    tiles[0]["children"] = json::array({ent("Strip", json::array({{{"class", "sprite_renderer"}, {"size", {0.9, 0.25}}}}),
        {{"position", {0, -0.4}}})});
    // At 1600 by 1000 the view is 16 units wide. A clearance of 2 on each side leaves 12, and four
    // gaps of 0.3 leave 10.8, so each of five tiles gets 2.16.
    json grid = ent("Letters", json::array({{{"class", "tile_grid"}, {"top", 1.5}, {"bottom", -1.5}, {"side_clearance", 2}, {"gap", 0.3},
        {"max_size", 2.4}}}), {{"children", tiles}});
    t.add_screen("A", screen(json::array({ent("Cam", json::array({{{"class", "camera"}}}), {{"position", {0, 0, -10}}}), grid})));
    ASSERT_TRUE(t.load("A"));
    struct c {
        float w, h;
        float size; // the tiles' side
    };
    // One row of five beats two rows of three in three units of height: at
    // 16:10 the free 12 units give (12 - 4 gaps) / 5, at 4:3 (13.33 - 4 - 4
    // gaps) / 5, and a very wide view the largest size.
    for (auto x : {c{1600, 1000, 2.16f}, c{1024, 768, (40.f / 3 - 4 - 1.2f) / 5}, c{4000, 1000, 2.4f}}) {
        SCOPED_TRACE(std::to_string(x.w) + "x" + std::to_string(x.h));
        // Setting the viewport lays the grid out at once; no frame is run before the checks.
        t.w->set_viewport(x.w, x.h);
        // Two rows in the same 3 units of height would allow (3 - 0.3) / 2 = 1.35 at most, less
        // than the 1.627 of one row at 4:3. The widest view would give 6.96 and is held at 2.4.
        for (int k = 1; k <= 5; ++k)
            EXPECT_NEAR(t.e("Letters/Letter_" + std::to_string(k)).get<sprite_renderer>()->size.x, x.size, 1e-3);
        // The collider grows with the picture, so that a press anywhere on the visible tile still
        // counts.
        EXPECT_NEAR(t.e("Letters/Letter_1").get<touch_collider>()->size.y, x.size, 1e-3);
        // The strip keeps its place and share of the tile.
        EXPECT_NEAR(t.e("Letters/Letter_1/Strip").get<sprite_renderer>()->size.x, 0.9f * x.size, 1e-3);
        // For a tile of 2.16 the strip moves to -0.864. The place is worked out from the original
        // tile, so going through several window sizes adds up no error.
        EXPECT_NEAR(t.e("Letters/Letter_1/Strip").local_position.y, -0.4f * x.size, 1e-3);
        // Neighbours one gap apart, and the grid centred.
        EXPECT_NEAR(t.pos("Letters/Letter_2").x - t.pos("Letters/Letter_1").x, x.size + 0.3f, 1e-3);
        // The area runs from -1.5 to 1.5, so its middle is 0.
        EXPECT_NEAR(t.pos("Letters/Letter_5").y, 0, 1e-3) << "one row, in the middle of the area";
        EXPECT_NEAR(t.pos("Letters/Letter_3").x, 0, 1e-3);
    }
}

TEST_F(engine, anchored_entities_keep_their_distance_from_the_edge_on_any_window)
{
    // Given at x = -6, which is right only for a view 16 units wide; the anchor has to move it for
    // the others.
    json left = ent("Home", json::array({{{"class", "edge_anchor"}, {"edge", "left"}, {"inset", 2}}}), {{"position", {-6, 4}}});
    json right = ent("Next", json::array({{{"class", "edge_anchor"}, {"edge", "right"}, {"inset", 2}}}), {{"position", {6, -4}}});
    t.add_screen("A", screen(json::array({ent("Cam", json::array({{{"class", "camera"}}}), {{"position", {0, 0, -10}}}), left, right})));
    ASSERT_TRUE(t.load("A"));
    struct c {
        float w, h, half_width;
    };
    // The half width is half the height, 5, times the aspect: 5 * 1600 / 1000 = 8. With an inset
    // of 2 Home stands at -6 there, and at about -4.67 on the 4:3 window.
    for (auto x : {c{1600, 1000, 8}, c{1024, 768, 20.0f / 3}, c{2520, 1080, 35.0f / 3}}) {
        t.w->set_viewport(x.w, x.h);
        EXPECT_NEAR(t.pos("Home").x, -x.half_width + 2, 1e-4) << x.w << "x" << x.h;
        EXPECT_NEAR(t.pos("Next").x, x.half_width - 2, 1e-4);
        EXPECT_FLOAT_EQ(t.pos("Home").y, 4) << "only the distance to the side changes";
    }
}

}
}

namespace bram::testing {
namespace {

TEST(dump, paths_match_the_world_and_the_call_record_keeps_the_latest)
{
    test_world t;
    world& w = *t.w;
    // Same-named siblings at the root and below, and a child of a numbered one.
    entity& a0 = w.create_entity("A");
    // The second A makes the name ambiguous, so the paths become A[0] and A[1]. Solo and C have no
    // namesake beside them and get no number.
    w.create_entity("A");
    entity& b = w.create_entity("B", &a0);
    w.create_entity("B", &a0);
    entity& c = w.create_entity("C", &b);
    w.create_entity("Solo", &a0);
    // A field that names another entity shows that entity's path.
    w.add_component<button>(c, "button").target = w.entities().find_path("A[1]")->handle();
    // Taken after all entities exist, since a later namesake would change the paths of earlier
    // ones.
    const json d = dump_world(w);
    std::size_t checked = 0;
    for (const auto& e : d["entities"]) {
        const entity* found = nullptr;
        // Searches by comparing paths, so the dump's own way of forming them is checked against
        // path_of for each entity.
        for (const entity* x : w.entities().draw_order())
            if (w.entities().path_of(*x) == e["path"])
                found = x;
        ASSERT_NE(found, nullptr) << e["path"];
        // An entity at the root has null as its parent, not an empty path.
        EXPECT_EQ(e["parent"], found->parent() ? json(w.entities().path_of(*found->parent())) : json(nullptr));
        ++checked;
    }
    // Equal counts rule out that the dump leaves entities out, which the loop alone would not
    // notice.
    EXPECT_EQ(checked, w.entities().draw_order().size());
    // Index 2 follows from draw order: A[0], its child B[0], then that one's child C.
    EXPECT_EQ(d["entities"][2]["path"], "A[0]/B[0]/C");
    EXPECT_EQ(d["entities"][2]["components"][0]["fields"]["target"], "A[1]");

    const std::size_t extra = 7;
    // Seven calls more than are kept, numbered from 0, so the detail of an entry tells which call
    // it was.
    for (std::size_t i = 0; i < call_record::kept_calls + extra; ++i)
        w.calls().record("open_url", std::to_string(i));
    EXPECT_EQ(w.calls().kept().size(), call_record::kept_calls);
    // Calls 0 to 6 were pushed out, so the oldest one left is number 7.
    EXPECT_EQ(w.calls().kept().front().detail, std::to_string(extra));
    EXPECT_EQ(w.calls().kept().back().detail, std::to_string(call_record::kept_calls + extra - 1));
    const json after = dump_world(w);
    EXPECT_EQ(after["calls_dropped"], extra);
    EXPECT_EQ(after["calls"].size(), call_record::kept_calls);
}

}
}
