#pragma once
// Persistent integers by string key. A key that was never stored reads as 0.
// The store also keeps the record of finished glyphs.
#include "engine/completion_record.h"

#include <climits>
#include <map>
#include <string>
#include <string_view>

namespace bram {

class pref_store {
public:
    virtual ~pref_store() = default;
    // The stored value, or 0 when the key was never stored.
    virtual int get_int(std::string_view key) const = 0;
    // Stores the value. A store backed by a file may keep it in memory for a
    // while when the file is busy; retry() brings it to the file later.
    virtual void set_int(std::string_view key, int value) = 0;
    // Adds one to a count (INT_MAX stays) and gives the new value. A store
    // backed by a file adds in the file, so copies of the app running at
    // once all count.
    virtual int increment(std::string_view key)
    {
        const int now = get_int(key);
        const int next = now < INT_MAX ? now + 1 : now;
        set_int(key, next);
        return next;
    }
    // Every stored key with its value, for dumps.
    virtual std::map<std::string, int> all() const = 0;
    // Called once a frame: a store waiting for its file tries again when due.
    // Cheap when nothing waits; never blocks.
    virtual void retry() {}
    // Why preferences last for this run only, in a short sentence ("the
    // folder /x cannot be created"); empty while they reach a file.
    virtual std::string memory_only_reason() const { return "they are kept in memory only"; }
    bool memory_only() const { return !memory_only_reason().empty(); }
    // The record of finished glyphs kept with these preferences.
    virtual completion_record& record() = 0;
    const completion_record& record() const { return const_cast<pref_store*>(this)->record(); }
};

// A store that lives only in memory: for tests and fixtures.
class memory_prefs final : public pref_store {
public:
    int get_int(std::string_view key) const override
    {
        auto it = m_values.find(std::string(key));
        return it == m_values.end() ? 0 : it->second;
    }
    void set_int(std::string_view key, int value) override { m_values[std::string(key)] = value; }
    std::map<std::string, int> all() const override { return m_values; }
    completion_record& record() override { return m_record; }

private:
    std::map<std::string, int> m_values;
    memory_record m_record;
};

}
