// The form on which the user sets the priority and the range of one selection criterion.
#pragma once

#include <string>

#include "module/shell/procedure_frame.h"

namespace rqau::increases {

// Edits the queue's buffer; only "Aceptar" writes it back into the queue.
class CriteriaForm : public shell::Procedure {
public:
    // The use names of the row's controls begin with `prefix`.
    CriteriaForm(Context& context, std::string key, std::string title, CriteriaQueue& criteria,
                 const std::string& prefix);

private:
    ui::Window definition() override;
    void prepare() override;

    bool accept_lower_end();
    bool choose_lower_end();

    std::string title_;
    std::string prefix_;
    CriteriaQueue& criteria_;
    Criterion& row_;
};

}  // namespace rqau::increases
