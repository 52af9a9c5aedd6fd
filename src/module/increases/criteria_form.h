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
    bool accept_upper_end();
    bool choose_lower_end();
    bool store();

    std::string title_;
    std::string prefix_;
    CriteriaQueue& criteria_;
    Criterion& row_;
    // An end whose check failed to read its table, and so must be checked again before it is kept.
    bool lower_end_unread_ = false;
    bool upper_end_unread_ = false;
};

}  // namespace rqau::increases
