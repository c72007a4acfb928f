/*
 * Keeps the bounded list of platform calls and works out which sounds begin in a frame. Activated
 * entities are only noted as they occur; collect_sounds later takes the whole batch and walks each
 * active subtree for clips to start.
 */
#include "engine/call_record.h"

#include "engine/builtins.h"
#include "engine/entity_store.h"

#include <algorithm>

namespace bram {

void call_record::record(std::string kind, std::string detail)
{
    // At the limit the oldest call makes room, so call 10001 leaves 10000 kept and 1 dropped, and
    // recorded() still gives 10001.
    if (m_calls.size() >= kept_calls) {
        m_calls.pop_front();
        ++m_dropped;
    }
    m_calls.push_back({std::move(kind), std::move(detail)});
}

void call_record::collect_sounds(const entity_store& store)
{
    if (m_activated.empty())
        return;
    auto list = std::move(m_activated);
    m_activated.clear();
    // Sorting serves both the removal of entities noted twice and the binary search in listed.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    auto listed = [&list](entity_id id) { return std::binary_search(list.begin(), list.end(), id); };
    std::vector<entity*> stack;
    for (auto id : list) {
        entity* e = store.resolve({id});
        if (!e || !e->active_in_hierarchy())
            continue;
        // A parent activated in the same frame already covers this subtree.
        bool covered = false;
        // If a parent and its child were both noted, only the parent's walk runs; otherwise the
        // child's clip would start twice.
        for (entity* p = e->parent(); p && !covered; p = p->parent())
            covered = listed(p->id());
        if (covered)
            continue;
        stack.push_back(e);
        while (!stack.empty()) {
            entity* x = stack.back();
            stack.pop_back();
            // The walk starts from an entity active in the hierarchy, so active_self is enough
            // here; a switched-off child is skipped with everything below it.
            if (!x->active_self())
                continue;
            for (const auto& c : x->components())
                if (auto* a = dynamic_cast<audio_source*>(c.get()); a && a->enabled && !a->clip.empty()) {
                    m_sounds_started.push_back(a->clip);
                    ++m_sounds_total;
                }
            for (auto* child : x->children())
                stack.push_back(child);
        }
    }
}

}
