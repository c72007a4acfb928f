#pragma once
// The outcome of a load, a parse or a store operation: a value, or a failure
// whose message names the file and the place
// ("screens/Intro.json: entity 'Audio_Manager': unknown component 'new_adx'").
// Callers test it before use; reading the value of a failure is a programming
// error and aborts rather than passing on a default.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace bram {

struct failure {
    std::string message;
};

// A failure with the message given (for `return fail("...")`).
inline failure fail(std::string message) { return failure{std::move(message)}; }

template <typename T> class [[nodiscard]] result {
public:
    result(T value) : m_outcome(std::in_place_index<0>, std::move(value)) {}
    result(failure f) : m_outcome(std::in_place_index<1>, std::move(f)) {}

    bool ok() const { return m_outcome.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() { return checked(std::get_if<0>(&m_outcome)); }
    const T& value() const { return checked(std::get_if<0>(&m_outcome)); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    // The value, leaving the result empty of it.
    T take() { return std::move(value()); }

    // The failure's message; empty for a value.
    const std::string& message() const
    {
        static const std::string none;
        const failure* f = std::get_if<1>(&m_outcome);
        return f ? f->message : none;
    }
    // The failure with `place: ` put before its message (a value stays as it is).
    result&& within(const std::string& place) &&
    {
        if (failure* f = std::get_if<1>(&m_outcome))
            f->message = place + ": " + f->message;
        return std::move(*this);
    }

private:
    template <typename P> static P& checked(P* p)
    {
        if (!p)
            std::abort();
        return *p;
    }
    std::variant<T, failure> m_outcome;
};

// An operation that gives nothing back but may fail.
template <> class [[nodiscard]] result<void> {
public:
    result() = default;
    result(failure f) : m_failure(std::move(f)) {}

    bool ok() const { return !m_failure; }
    explicit operator bool() const { return ok(); }
    const std::string& message() const
    {
        static const std::string none;
        return m_failure ? m_failure->message : none;
    }
    result&& within(const std::string& place) &&
    {
        if (m_failure)
            m_failure->message = place + ": " + m_failure->message;
        return std::move(*this);
    }

private:
    std::optional<failure> m_failure;
};

}
