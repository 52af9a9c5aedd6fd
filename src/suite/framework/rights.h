// Users and rights of the working company: what the procedures ask, and how they are granted.
//
// A user belongs to a group and has general rights. A rule for the group and one procedure replaces
// them there, or refuses the procedure. Procedure keys and control names are compared in their
// exact spelling. Every function reads or writes the database at once and throws db::Error when it
// cannot, so a right is never granted by default.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rqau {

class Context;

// Whether the user may run the procedure registered under `key`; an unknown user may run nothing.
// When it grants, KEV:A_ADI, A_MOD, A_BOR and A_VERONLY hold the user's rights in that procedure.
// The key "KEV045" asks whether the user administers the rights, and leaves those four alone.
[[nodiscard]] bool O_VERIFI(Context& ctx, std::string_view user, std::string_view application,
                            std::string_view key);

// "1" when some group has a rule for a control of the procedure, otherwise "0".
std::string LEERSPR(Context& ctx, std::string_view application, std::string_view key);

// Always two characters, SCCNOEJEC and SCCVER: "1D" disables the control, "1" with anything else
// hides it, "2" with a non-blank disables it on a change; two blanks leave it alone.
std::string LEERSCC(Context& ctx, std::string_view application, std::string_view key,
                    std::string_view control, std::string_view group);

// How the update forms of one table are governed.
struct TableRule {
    std::string history;   // name under which changes are audited, up to 18 characters; blank: none
    bool SFLSEGC = false;  // the field rules are in force
    bool SFLSEGU = false;  // they are kept per user group, not for everybody
    bool SFLSEGT = false;  // the forms may not be used
};
TableRule LEERSFL(Context& ctx, std::string_view prefix);

// How one field of an update form is governed.
struct FieldRule {
    std::string SFCPROMPT;  // replaces the prompt unless blank; up to 20 characters
    bool SFCNC = false;     // disabled
    bool SFCNR = false;     // not required
    bool SFCSR = false;     // required
    bool SFCNV = false;     // hidden
    bool SFCNM = false;     // disabled on a change
};
// A blank group asks for the rule that holds for everybody.
FieldRule LEERSFC(Context& ctx, std::string_view prefix, std::string_view field,
                  std::string_view group);

// A row of KEVQUEUECMP: a governed field's use name and the prefix of its table.
struct GovernedField {
    std::string NOMBRECAMPO;
    std::string ARCHIVO;
};

// The editor of users, and of the rights in the procedure that KEV:PROCESO names, whose controls
// (KEVQUEUECTL) and fields (KEVQUEUECMP) it is given. Opens for administrators only.
void KEV045(Context& ctx, const std::vector<std::string>& controls,
            const std::vector<GovernedField>& fields);

namespace security {

struct Rights {
    bool add = true;
    bool change = true;
    bool remove = true;
    bool view = true;
};
inline constexpr Rights kNoRights{false, false, false, false};

struct User {
    std::string name;   // the account of the operating system
    std::string group;  // up to 4 characters
    Rights rights;
    bool administrator = false;
};

inline constexpr std::string_view kAdministrators = "ADM";

std::optional<User> find_user(Context& ctx, std::string_view name);
// Adds the user, or replaces the one of that name.
void save_user(Context& ctx, const User& user);
// Makes whoever creates a company its administrator: group kAdministrators, with every right.
void make_administrator(Context& ctx, std::string_view name);

// Sets USUARIO and GRUPO, in KEV: and GLO:, and the rights bytes. False for a user whom the
// company does not know, who is left with no group and no rights.
[[nodiscard]] bool sign_in(Context& ctx, std::string_view name);

// The rules below are of the application in KEV:APLICACION; a new one replaces the earlier.

struct Access {
    bool allowed = true;
    Rights rights;
};
// The group's rule for one procedure; nothing when its users' general rights hold there.
std::optional<Access> find_access(Context& ctx, std::string_view group, std::string_view key);
void forget_access(Context& ctx, std::string_view group, std::string_view key);
// Gives the group these rights in one procedure, in place of its users' general ones.
void grant(Context& ctx, std::string_view group, std::string_view key, Rights rights);
// Refuses one procedure to the group.
void refuse(Context& ctx, std::string_view group, std::string_view key);

inline constexpr std::string_view kHidden = "1O";
inline constexpr std::string_view kDisabled = "1D";
inline constexpr std::string_view kDisabledOnChange = "2D";
// `rule` is what LEERSCC will answer; a blank one lifts the restriction.
void restrict_control(Context& ctx, std::string_view group, std::string_view key,
                      std::string_view control, std::string_view rule);

void set_table_rule(Context& ctx, std::string_view prefix, const TableRule& rule);
void set_field_rule(Context& ctx, std::string_view prefix, std::string_view field,
                    std::string_view group, const FieldRule& rule);

}  // namespace security
}  // namespace rqau
