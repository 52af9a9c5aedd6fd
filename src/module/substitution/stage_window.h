// The window of the second and third stages of a substitution. It works by itself as soon as it
// opens, only shows what it is doing, and closes.
#pragma once

#include "module/shell/procedure_frame.h"
#include "module/shell/statement.h"

namespace rqau::substitution {

class StageWindow : public shell::Procedure {
protected:
    // `after_failure`: an earlier stage reported a failure.
    StageWindow(Context& context, std::string key, std::string_view title, bool after_failure)
        : Procedure(context, std::move(key)), title_(title), after_failure_(after_failure) {}

    // True when it did its work.
    virtual bool work() = 0;

    // Whether the run may still speak of success: no stage, this one included, reported a failure.
    bool may_tell_success() const { return !after_failure_ && !failures_.any(); }

    void show(std::string_view text) {
        status_ = text;
        shell::redraw(ctx);
    }

private:
    ui::Window definition() override {
        return {title_, ui::Display{"?LOC:STRING", status_, "@s255"}.width(70),
                ui::Buttons{ui::Cancel{"?Close", "Salir"}.configurable()}};
    }
    void opened() override { work() ? close() : cancel(); }

    std::string_view title_;
    Text<255> status_;
    const bool after_failure_;
    const shell::FailureWatch failures_;
};

}  // namespace rqau::substitution
