#pragma once
// Field reflection: every component lists its fields through a visitor, so
// screen files can bind them by name, dumps can print them and copies can
// carry them over, all from one list per class.
#include "engine/geometry.h"
#include "engine/picture_name.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace bram {

using entity_id = std::uint32_t;

// A non-owning handle to an entity; it resolves to nothing once the entity
// is destroyed. Id 0 is "none".
struct entity_handle {
    entity_id id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const entity_handle&) const = default;
};

// Bound fields are set by screen files; internal ones are private state that
// only dumps and copies see.
enum class field_access { bound, internal };

// A field holding one of a closed set of words: an enum in the code, its word
// in screen files and dumps. An enum E names its words, in the order of its
// values from 0, by a function `field_words(E)` found beside it.
struct word_field {
    void* value;
    int (*get)(const void* value);
    void (*set)(void* value, int index);
    std::span<const std::string_view> words;
};

// A list of such words (a std::vector<E>).
struct word_list_field {
    void* value;
    std::vector<int> (*get)(const void* value);
    void (*set)(void* value, const std::vector<int>& indices);
    std::span<const std::string_view> words;
};

// One entry of a record field: a name with a whole number or a text. A
// record is shown in dumps as an object; records are state of the logic,
// never read from screen files.
struct field_entry {
    std::string key;
    std::variant<int, std::string> value;
    bool operator==(const field_entry&) const = default;
};
using field_record = std::vector<field_entry>;

// The word that names an enum value in screen files and dumps.
template <typename E> std::string_view field_word(E value) { return field_words(E{})[static_cast<std::size_t>(value)]; }

using field_ref = std::variant<bool*, int*, float*, std::string*, entity_handle*, std::vector<entity_handle>*,
    std::vector<std::string>*, rgba*, colorf*, vec2*, std::vector<vec3>*, std::vector<int>*, std::vector<float>*,
    picture_name*, word_field, word_list_field, std::vector<field_record>*>;

template <typename T> struct is_enum_list : std::false_type {};
template <typename E> struct is_enum_list<std::vector<E>> : std::is_enum<E> {};

// The field_ref of a field: a pointer to it, or for enums the word field over it.
template <typename T> field_ref make_field_ref(T& value)
{
    if constexpr (std::is_enum_v<T>) {
        return word_field{&value, [](const void* v) { return static_cast<int>(*static_cast<const T*>(v)); },
            [](void* v, int index) { *static_cast<T*>(v) = static_cast<T>(index); }, field_words(T{})};
    } else if constexpr (is_enum_list<T>::value) {
        using E = typename T::value_type;
        return word_list_field{&value,
            [](const void* v) {
                std::vector<int> out;
                for (E e : *static_cast<const T*>(v))
                    out.push_back(static_cast<int>(e));
                return out;
            },
            [](void* v, const std::vector<int>& indices) {
                T& list = *static_cast<T*>(v);
                list.clear();
                for (int i : indices)
                    list.push_back(static_cast<E>(i));
            },
            field_words(E{})};
    } else {
        return field_ref(&value);
    }
}

// The values a bound number field may take from a screen file: every number
// in it (each coordinate of a point, each element of a list) lies in
// lo..hi, and a list holds at most `most` elements (0: no bound). A screen
// value outside is clamped at load with a log line; a longer list keeps its
// first `most` elements.
struct field_range {
    double lo;
    double hi;
    std::size_t most = 0;
};

class field_visitor {
public:
    virtual ~field_visitor() = default;
    virtual void visit(std::string_view name, field_ref ref, field_access access) = 0;
    // A bound field with a range; visitors that do not read screens see it as any bound field.
    virtual void visit_ranged(std::string_view name, field_ref ref, const field_range&)
    {
        visit(name, ref, field_access::bound);
    }

    template <typename T> void operator()(std::string_view name, T& value) { visit(name, make_field_ref(value), field_access::bound); }
    template <typename T> void operator()(std::string_view name, T& value, const field_range& range)
    {
        visit_ranged(name, make_field_ref(value), range);
    }
    template <typename T> void internal(std::string_view name, T& value)
    {
        visit(name, make_field_ref(value), field_access::internal);
    }
};

}
