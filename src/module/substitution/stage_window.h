// The window of the second and third stages of a substitution. It works by itself as soon as it
// opens, only shows what it is doing, and closes.
#pragma once

#include "module/shell/procedure_frame.h"

namespace rqau::substitution {

class StageWindow : public shell::Procedure {
protected:
    StageWindow(Context& context, std::string key, std::string_view title)
        : Procedure(context, std::move(key), {"?Close"}), title_(title) {}

    // True when it did its work.
    virtual bool work() = 0;

    void show(std::string_view text) {
        status_ = text;
        shell::redraw(ctx);
    }

private:
    ui::Window definition() override {
        return {title_, ui::Display{"?LOC:STRING", status_, "@s255"}.width(70),
                ui::Buttons{ui::Cancel{"?Close", "Salir"}}};
    }
    void opened() override { work() ? close() : cancel(); }

    std::string_view title_;
    Text<255> status_;
};

}  // namespace rqau::substitution
