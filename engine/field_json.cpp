/*
 * Turns a component's fields into a JSON object, sets one field from a JSON value, and copies
 * fields from one component to another. Each entry point builds a small visitor, passes it to
 * visit_fields and then takes the result out of it; the visitor picks the code for a field by the
 * alternative its field_ref holds. When a field has a range, the JSON value goes through
 * clamp_json first and then through the same setting code as a field without one, and describe
 * words what was changed. Visitors keep references to the caller's arguments, so they must not
 * outlive the call that made them.
 */
#include "engine/field_json.h"

#include "engine/entity.h"
#include "engine/field_copy.h"
#include "engine/field_range.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace bram {

namespace {

using json = nlohmann::json;

// Joins several lambdas into one callable for std::visit. json_writer and json_setter give every
// alternative of field_ref its own lambda, so an alternative added there without one here stops
// the build instead of being skipped.
template <typename... Fs> struct overloaded : Fs... {
    using Fs::operator()...;
};
// Lets overloaded{...} deduce Fs from the lambdas, whose types have no names to write out.
template <typename... Fs> overloaded(Fs...) -> overloaded<Fs...>;

// An index outside the set gives an empty string, so a dump still works for an enum value that has
// no word. The sign is tested before the cast, which would turn -1 into a huge index.
std::string word_at(std::span<const std::string_view> words, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= words.size())
        return "";
    return std::string(words[static_cast<std::size_t>(index)]);
}

// The index of the word in a closed set, or a failure naming the words it may be.
result<int> word_index(std::span<const std::string_view> words, const std::string& word)
{
    // The comparison is exact, upper and lower case included.
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i] == word)
            return static_cast<int>(i);
    std::string may;
    // For the words a, b and c this builds 'a', 'b' or 'c'. Testing i == 0 first keeps a set of
    // one word from starting with "or".
    for (std::size_t i = 0; i < words.size(); ++i)
        may += (i == 0 ? "'" : i + 1 == words.size() ? " or '" : ", '") + std::string(words[i]) + "'";
    return fail("takes " + may + ", not '" + word + "'");
}

// Makes one member per visited field, internal ones included, because the access argument is
// ignored. Ranged fields arrive through the default visit_ranged, which calls visit.
class json_writer final : public field_visitor {
public:
    json_writer(const world& w, const entity_namer* namer) : m_world(w), m_namer(namer) {}
    // Starts as an object, so a component without fields gives {} and not null.
    json out = json::object();
    void visit(std::string_view name, field_ref ref, field_access) override
    {
        std::string key(name);
        // JSON has no NaN or infinity, so a float that is not finite is written as null. A finite
        // one is widened to double, which is why 0.1f can show up as 0.10000000149011612.
        std::visit(overloaded{
                       [&](bool* v) { out[key] = *v; },
                       [&](int* v) { out[key] = *v; },
                       [&](float* v) { out[key] = std::isfinite(*v) ? json(*v) : json(nullptr); },
                       [&](std::string* v) { out[key] = *v; },
                       [&](entity_handle* v) { out[key] = path_or_null(*v); },
                       [&](std::vector<entity_handle>* v) {
                           // A handle that resolves to nothing still adds a null, so positions in
                           // the array match those in the vector.
                           json a = json::array();
                           for (auto h : *v)
                               a.push_back(path_or_null(h));
                           out[key] = std::move(a);
                       },
                       [&](std::vector<std::string>* v) { out[key] = *v; },
                       [&](rgba* v) { out[key] = {v->r, v->g, v->b, v->a}; },
                       [&](colorf* v) { out[key] = {v->r, v->g, v->b, v->a}; },
                       [&](vec2* v) { out[key] = {v->x, v->y}; },
                       [&](std::vector<vec3>* v) {
                           json a = json::array();
                           for (auto& p : *v)
                               a.push_back({p.x, p.y, p.z});
                           out[key] = std::move(a);
                       },
                       [&](std::vector<int>* v) { out[key] = *v; },
                       [&](std::vector<float>* v) {
                           // Tested per element, so one NaN becomes a null and the rest of the
                           // list stays readable.
                           json a = json::array();
                           for (float f : *v)
                               a.push_back(std::isfinite(f) ? json(f) : json(nullptr));
                           out[key] = std::move(a);
                       },
                       [&](picture_name* v) { out[key] = v->text(); },
                       [&](word_field f) { out[key] = word_at(f.words, f.get(f.value)); },
                       [&](word_list_field f) {
                           json a = json::array();
                           for (int i : f.get(f.value))
                               a.push_back(word_at(f.words, i));
                           out[key] = std::move(a);
                       },
                       [&](std::vector<field_record>* v) {
                           json a = json::array();
                           for (const auto& record : *v) {
                               json o = json::object();
                               // A key that occurs twice in a record keeps its last value. Inside
                               // the lambda, name is the entry's key and hides the field name
                               // passed to visit.
                               for (const auto& [name, value] : record)
                                   std::visit([&, &name = name](const auto& x) { o[name] = x; }, value);
                               a.push_back(std::move(o));
                           }
                           out[key] = std::move(a);
                       },
                   },
            ref);
    }

private:
    // Resolving first makes a handle to a destroyed entity come out as null, just like an empty
    // handle. A namer that is given replaces path_of entirely and must hold a callable function,
    // since calling an empty std::function throws.
    json path_or_null(entity_handle h) const
    {
        const entity* e = m_world.entities().resolve(h);
        if (!e)
            return nullptr;
        return m_namer ? (*m_namer)(*e) : m_world.entities().path_of(*e);
    }

    const world& m_world;
    const entity_namer* m_namer;
};

// The index of a JSON string in a closed set of words; `expects` says what
// else was wanted.
result<int> read_word(std::span<const std::string_view> words, const json& j, const char* expects)
{
    // Tested before get<std::string>(), which throws on any other JSON type.
    if (!j.is_string())
        return fail(expects);
    return word_index(words, j.get<std::string>());
}

// Reads exactly n numbers, whole or fractional, and refuses the value if the length differs or an
// element is not a finite number from -1e9 to 1e9. Elements before a bad one are already written
// by then: for [1, 2, "x"] with n = 3, out[0] and out[1] are set when this returns false. Callers
// with n above 1 therefore read into a local array and assign the field only on success.
bool read_floats(const json& j, float* out, std::size_t n)
{
    if (!j.is_array() || j.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number())
            return false;
        double d = j[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1e9)
            return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// What clamping a screen value to its field's range changed.
struct clamp_note {
    int clamped = 0;       // numbers moved into the range
    json first_given;      // the first of them as the file gives it
    double first_used = 0; // and what it became
    // Stays 0 when nothing was cut, and describe then leaves the length out of its text.
    std::size_t count = 0; // elements given, when a list was cut to its most
};

double clamp_number(double x, const field_range& range)
{
    // std::clamp would hand a NaN straight back, because both of its comparisons are false, so NaN
    // is sent to the low end here.
    if (std::isnan(x))
        return range.lo;
    return std::clamp(x, range.lo, range.hi);
}

// The JSON value with every number clamped to the range and a list cut to
// its most elements; strings and the like pass unchanged for the setter to judge.
json clamp_json(const json& j, const field_range& range, clamp_note& note, bool top)
{
    if (j.is_number()) {
        const double x = j.get<double>();
        const double used = clamp_number(x, range);
        // A number already in range is returned as the JSON it came as, so an integer stays an
        // integer for the setter's type tests.
        if (used == x)
            return j;
        // Counts every clamped number but keeps only the first, so the log text stays short
        // however long the list is.
        if (note.clamped++ == 0) {
            note.first_given = j;
            note.first_used = used;
        }
        // Keeps an integer an integer: 12 in the range 0..10 becomes 10, which an int field
        // accepts, where 10.0 would be refused. With the range 0..10.5 the result is 10.5, and an
        // int field then refuses it. A fractional 12.5 becomes 10.0 and is refused by an int field
        // too.
        if (j.is_number_integer() && used == std::floor(used))
            return json(static_cast<long long>(used));
        return json(used);
    }
    if (!j.is_array())
        return j;
    json out = json::array();
    for (const auto& item : j) {
        // Only the outermost list is cut; the recursive call passes top as false, so the
        // coordinates of a point do not count against most. The test comes before push_back, so a
        // list of exactly most elements is not noted as cut. Elements past the cut are neither
        // clamped nor checked for their type.
        if (top && range.most > 0 && out.size() == range.most) {
            note.count = j.size();
            break;
        }
        out.push_back(clamp_json(item, range, note, false));
    }
    return out;
}

// Gives an empty text when nothing was changed. For [5, 12, -1] with the range 0..10 and most 2,
// the result is "has 3 elements, more than 2; the first 2 used; 12 is out of range 0..10; 10
// used". The -1 was cut before it was looked at, so it is not counted as clamped.
std::string describe(const clamp_note& note, const field_range& range)
{
    std::string out;
    if (note.count > 0)
        out = "has " + std::to_string(note.count) + " elements, more than " + std::to_string(range.most) +
            "; the first " + std::to_string(range.most) + " used";
    if (note.clamped > 0) {
        if (!out.empty())
            out += "; ";
        out += note.first_given.dump() + " is out of range " + number_text(range.lo) + ".." + number_text(range.hi) +
            "; " + number_text(note.first_used) + " used";
        if (note.clamped > 1)
            out += " (" + std::to_string(note.clamped) + " numbers clamped)";
    }
    return out;
}

// Is shown every field of the component but acts only where the name matches. The JSON value is
// held by pointer so that visit_ranged can put a clamped copy in its place for the length of one
// visit.
class json_setter final : public field_visitor {
public:
    json_setter(const std::string& name, const json& value, const path_resolver& resolve)
        : m_name(name), m_value(&value), m_resolve(resolve)
    {
    }
    // Remains this failure when no visited field has the wanted name.
    result<std::string> outcome = fail("unknown field");

    void visit_ranged(std::string_view name, field_ref ref, const field_range& range) override
    {
        if (name != m_name)
            return;
        clamp_note note;
        const json given = clamp_json(*m_value, range, note, true);
        const json* was = m_value;
        // The clamped copy is a local, so m_value has to point back at the caller's value before
        // this returns; otherwise it would be left pointing at a dead object.
        m_value = &given;
        visit(name, ref, field_access::bound);
        m_value = was;
        // Only a success takes the text about clamping. If visit refused the value, its message
        // stays and the clamping goes unmentioned.
        if (outcome)
            outcome = describe(note, range);
    }

    void visit(std::string_view name, field_ref ref, field_access access) override
    {
        if (name != m_name)
            return;
        // The name exists but may not be set, so the caller gets a different message from the one
        // for an unknown name, and the field is left alone.
        if (access == field_access::internal) {
            outcome = fail("is not a bound field");
            return;
        }
        const json& j = *m_value;
        // Each lambda tests the JSON before it assigns, so a refused value leaves the field as it
        // was. The two entity handle cases differ: an unknown path is stored as none and still
        // reported as a failure.
        result<void> set = std::visit(overloaded{
                               [&](bool* v) -> result<void> {
                                   if (!j.is_boolean())
                                       return fail("expects true or false");
                                   *v = j.get<bool>();
                                   return {};
                               },
                               [&](int* v) -> result<void> {
                                   // This looks at the JSON type and not the value, so 10.0 is
                                   // refused although it is whole.
                                   if (!j.is_number_integer())
                                       return fail("expects an integer");
                                   // Read as long long so that 3000000000 is refused by the
                                   // comparison below instead of being narrowed to some other int.
                                   auto x = j.get<long long>();
                                   if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
                                       return fail("is out of range");
                                   *v = static_cast<int>(x);
                                   return {};
                               },
                               [&](float* v) -> result<void> {
                                   // Wrapping the value in a one-element array lets it share the
                                   // checks of read_floats. With a single element, the field is
                                   // written only once every check has passed, so no local copy is
                                   // needed.
                                   if (!read_floats(json::array({j}), v, 1))
                                       return fail("expects a number");
                                   return {};
                               },
                               [&](std::string* v) -> result<void> {
                                   if (!j.is_string())
                                       return fail("expects a string");
                                   *v = j.get<std::string>();
                                   return {};
                               },
                               [&](entity_handle* v) -> result<void> {
                                   // A null clears the handle and counts as success, which lets a
                                   // screen file say "none" on purpose.
                                   if (j.is_null()) {
                                       *v = {};
                                       return {};
                                   }
                                   if (!j.is_string())
                                       return fail("expects an entity path");
                                   *v = m_resolve(j.get<std::string>());
                                   if (!*v)
                                       return fail("names no entity '" + j.get<std::string>() + "'");
                                   return {};
                               },
                               [&](std::vector<entity_handle>* v) -> result<void> {
                                   if (!j.is_array())
                                       return fail("expects a list of entity paths");
                                   // An unknown path does not stop the list: none takes its place
                                   // and the list is still stored, then the call fails naming the
                                   // first such path. For ["A", "gone", "B"] where only "gone" is
                                   // unknown, the field gets three handles with the middle one
                                   // none. An item that is neither null nor a string returns at
                                   // once and leaves the old list in place.
                                   std::vector<entity_handle> out;
                                   std::string missing;
                                   for (const auto& item : j) {
                                       if (item.is_null()) {
                                           out.push_back({});
                                           continue;
                                       }
                                       if (!item.is_string())
                                           return fail("expects a list of entity paths");
                                       auto h = m_resolve(item.get<std::string>());
                                       if (!h && missing.empty())
                                           missing = item.get<std::string>();
                                       out.push_back(h);
                                   }
                                   *v = std::move(out);
                                   if (!missing.empty())
                                       return fail("names no entity '" + missing + "'");
                                   return {};
                               },
                               [&](std::vector<std::string>* v) -> result<void> {
                                   if (!j.is_array())
                                       return fail("expects a list of strings");
                                   // Gathered aside and moved in at the end, so a wrong item
                                   // halfway through leaves the old list whole. The lists of
                                   // points, integers and numbers below work the same way.
                                   std::vector<std::string> out;
                                   for (const auto& item : j) {
                                       if (!item.is_string())
                                           return fail("expects a list of strings");
                                       out.push_back(item.get<std::string>());
                                   }
                                   *v = std::move(out);
                                   return {};
                               },
                               [&](rgba* v) -> result<void> {
                                   if (!j.is_array() || j.size() != 4)
                                       return fail("expects four integers 0 to 255");
                                   std::uint8_t c[4];
                                   for (int i = 0; i < 4; ++i) {
                                       // The limits are tested before the value is narrowed to a
                                       // byte, so 256 is refused and does not wrap to 0.
                                       if (!j[i].is_number_integer() || j[i].get<long long>() < 0 || j[i].get<long long>() > 255)
                                           return fail("expects four integers 0 to 255");
                                       c[i] = static_cast<std::uint8_t>(j[i].get<int>());
                                   }
                                   *v = {c[0], c[1], c[2], c[3]};
                                   return {};
                               },
                               [&](colorf* v) -> result<void> {
                                   float c[4];
                                   // Only the limits of read_floats apply here, so a component
                                   // above 1 is accepted unless the field has a range that clamped
                                   // it beforehand.
                                   if (!read_floats(j, c, 4))
                                       return fail("expects four numbers");
                                   *v = {c[0], c[1], c[2], c[3]};
                                   return {};
                               },
                               [&](vec2* v) -> result<void> {
                                   float c[2];
                                   if (!read_floats(j, c, 2))
                                       return fail("expects two numbers");
                                   *v = {c[0], c[1]};
                                   return {};
                               },
                               [&](std::vector<vec3>* v) -> result<void> {
                                   if (!j.is_array())
                                       return fail("expects a list of points");
                                   std::vector<vec3> out;
                                   for (const auto& item : j) {
                                       float c[3];
                                       // A point must be an array of exactly three numbers; one
                                       // with two fails the whole list.
                                       if (!read_floats(item, c, 3))
                                           return fail("expects a list of points");
                                       out.push_back({c[0], c[1], c[2]});
                                   }
                                   *v = std::move(out);
                                   return {};
                               },
                               [&](std::vector<int>* v) -> result<void> {
                                   if (!j.is_array())
                                       return fail("expects a list of integers");
                                   std::vector<int> out;
                                   for (const auto& item : j) {
                                       if (!item.is_number_integer())
                                           return fail("expects a list of integers");
                                       auto x = item.get<long long>();
                                       // One number that does not fit an int refuses the whole
                                       // list, and the field keeps its old elements.
                                       if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
                                           return fail("is out of range");
                                       out.push_back(static_cast<int>(x));
                                   }
                                   *v = std::move(out);
                                   return {};
                               },
                               [&](std::vector<float>* v) -> result<void> {
                                   if (!j.is_array())
                                       return fail("expects a list of numbers");
                                   std::vector<float> out;
                                   for (const auto& item : j) {
                                       float f = 0;
                                       if (!read_floats(json::array({item}), &f, 1))
                                           return fail("expects a list of numbers");
                                       out.push_back(f);
                                   }
                                   *v = std::move(out);
                                   return {};
                               },
                               [&](picture_name* v) -> result<void> {
                                   if (!j.is_string())
                                       return fail("expects a string");
                                   *v = picture_name::parse(j.get<std::string>());
                                   return {};
                               },
                               [&](word_field f) -> result<void> {
                                   auto index = read_word(f.words, j, "expects a string");
                                   // A successful index always lies inside f.words, so the cast to
                                   // the enum in set only meets values that have a word.
                                   if (!index)
                                       return fail(index.message());
                                   f.set(f.value, *index);
                                   return {};
                               },
                               [&](word_list_field f) -> result<void> {
                                   if (!j.is_array())
                                       return fail("expects a list of strings");
                                   std::vector<int> out;
                                   for (const auto& item : j) {
                                       auto index = read_word(f.words, item, "expects a list of strings");
                                       if (!index)
                                           return fail(index.message());
                                       out.push_back(*index);
                                   }
                                   // Called once, after every word was recognised, because set
                                   // clears the list before filling it.
                                   f.set(f.value, out);
                                   return {};
                               },
                               [&](std::vector<field_record>*) -> result<void> {
                                   return fail("is not read from screen files");
                               },
                           },
            ref);
        // An empty string means success with nothing to report; visit_ranged may then replace it.
        // The failure is built anew because a result<void> cannot be stored as a
        // result<std::string>.
        if (set)
            outcome = std::string();
        else
            outcome = fail(set.message());
    }

private:
    const std::string& m_name;
    const json* m_value;
    const path_resolver& m_resolve;
};

// Gathers pointers to the fields, not their values, so the component must stay alive while the
// list is in use. Names are copied into strings and do not depend on the views passed to visit.
class field_collector final : public field_visitor {
public:
    std::vector<std::pair<std::string, field_ref>> fields;
    void visit(std::string_view name, field_ref ref, field_access) override { fields.emplace_back(std::string(name), ref); }
};

// Fills each visited field from the first collected one with the same name and type. A field
// without such a partner keeps the value it has.
class field_assigner final : public field_visitor {
public:
    explicit field_assigner(const std::vector<std::pair<std::string, field_ref>>& from) : m_from(from) {}
    void visit(std::string_view name, field_ref ref, field_access) override
    {
        for (const auto& field : m_from) {
            const field_ref& src = field.second;
            // Equal indices mean both refs hold the same alternative, which std::get below relies
            // on to not throw. A field of the same name but another type is passed over.
            if (field.first != name || src.index() != ref.index())
                continue;
            // Enum fields sit behind void pointers, so their values travel as int indices through
            // get on one side and set on the other. Every other alternative is a plain pointer
            // taken by the auto* lambda, so a new pointer type in field_ref needs no change here.
            std::visit(overloaded{
                           [&src](word_field dst) {
                               const auto& from = std::get<word_field>(src);
                               dst.set(dst.value, from.get(from.value));
                           },
                           [&src](word_list_field dst) {
                               const auto& from = std::get<word_list_field>(src);
                               dst.set(dst.value, from.get(from.value));
                           },
                           [&src](auto* dst) { *dst = *std::get<std::remove_reference_t<decltype(dst)>>(src); },
                       },
                ref);
            return;
        }
    }

private:
    const std::vector<std::pair<std::string, field_ref>>& m_from;
};

}

json fields_to_json(const component& c, const world& w, const entity_namer* namer)
{
    json_writer writer(w, namer);
    // The cast relies on json_writer only reading through the pointers it receives; a writer that
    // assigned through them would change a component the caller holds as const.
    const_cast<component&>(c).visit_fields(writer);
    // A member is not moved implicitly on return, so the move saves copying the whole object.
    return std::move(writer.out);
}

result<std::string> set_field_from_json(component& c, const std::string& name, const json& value,
    const path_resolver& resolve)
{
    json_setter setter(name, value, resolve);
    c.visit_fields(setter);
    return std::move(setter.outcome);
}

// Works in two passes, first gathering pointers from the source and then assigning into the
// target, so the two may be of different classes. Internal fields are copied as well, and ranges
// are not applied.
void copy_fields(component& from, component& to)
{
    field_collector collector;
    from.visit_fields(collector);
    field_assigner assigner(collector.fields);
    to.visit_fields(assigner);
}

}
