/*
 * Looks texts up through the installed translator and rewrites a screen's mesh texts in place.
 */
#include "engine/interface_texts.h"

#include "engine/builtins.h"
#include "engine/entity_store.h"

namespace bram {

std::string interface_texts::text(std::string_view msgid) const
{
    if (m_translate)
        if (auto t = m_translate(m_language, msgid))
            return *t;
    return std::string(msgid);
}

void interface_texts::translate_screen(entity_store& entities) const
{
    for (entity* e : entities.draw_order()) {
        auto* m = e->get<mesh_renderer>();
        if (!m)
            continue;
        // A text other than the one last shown was set by the logic and becomes the msgid;
        // otherwise the kept msgid is translated again, not its translation.
        if (m->text != m->shown_text)
            m->source_text = m->text;
        m->text = text(m->source_text);
        m->shown_text = m->text;
    }
}

}
