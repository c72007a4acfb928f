#pragma once
// The shape checker over a letter-forms file, made on its first use: most
// runs never check a writing, and reading the forms takes a moment. A file
// that cannot be read or parsed is tried once; its failure says why.
#include "writing/letter_forms.h"
#include "writing/shape_check.h"

#include <memory>
#include <string>

namespace bram::writing {

class checker_on_demand {
public:
    explicit checker_on_demand(std::string forms_path) : m_path(std::move(forms_path)) {}

    // The checker, or null when the forms cannot be read; `why` then says
    // what is wrong (the same message every time).
    const shape_checker* get(std::string& why) const;

private:
    std::string m_path;
    mutable bool m_tried = false;
    mutable std::string m_failure;
    mutable std::unique_ptr<letter_forms> m_forms;
    mutable std::unique_ptr<shape_checker> m_checker;
};

}
