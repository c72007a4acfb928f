/*
 * Keeps the outcome of a single load, checker or failure message, and hands it out on each call.
 */
#include "writing/checker_on_demand.h"

namespace bram::writing {

const shape_checker* checker_on_demand::get(std::string& why) const
{
    if (!m_tried) {
        m_tried = true;
        auto loaded = letter_forms::load(m_path);
        if (loaded) {
            m_forms = std::make_unique<letter_forms>(loaded.take());
            m_checker = std::make_unique<shape_checker>(*m_forms);
        } else {
            m_failure = loaded.message();
        }
    }
    // Empty after a good load, which clears any older text in `why`.
    why = m_failure;
    return m_checker.get();
}

}
