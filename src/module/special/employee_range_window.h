// What the contract rebuild and the identity verification share: the parameter record of their
// unattended runs, and a window with a trace switch, a bar and a status text.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "module/shell/procedure_frame.h"
#include "platform/values/packed.h"

namespace rqau::special {

// The suite's own tables have short names: one with a longer name, such as a copy, is left alone.
inline constexpr int kLongestTableName = 4;

// The 41 characters of an unattended run.
struct EmployeeRangeRecord {
    Text<1> CHGALL;
    Text<20> E_D;
    Text<20> E_H;

    PackedRecord record();
};

struct RunStatus {
    double TREG = 0;  // percentage
    Text<60> NMBEMP;
};

class EmployeeRangeWindow : public shell::Procedure {
protected:
    EmployeeRangeWindow(Context& context, std::string key, std::string_view parameter);

    // Sets GLO:E_D and GLO:E_H from the record. Gives IN:CHGALL; 0 when that is no digit.
    int take_record();
    // Blanks the range, and the selector's filter that another window may have left.
    void clear_range();
    // The switch starts from the user variable that is named as the procedure's key.
    void read_debug_switch(std::string_view description);

    // The switch's check, and its use name.
    static constexpr std::string_view kDebugCheck = "?LOC:DEBUG";
    ui::Node debug_check();
    ui::Node status_lines();

    // Runs `work` with the status cleared, then shows the log. The status tells of the end only
    // when nothing failed.
    void run_logged(const ui::Action& work);

    RunStatus status;

private:
    std::string parameter_;
};

}  // namespace rqau::special
