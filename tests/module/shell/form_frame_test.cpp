/*
 * Runs a small two-field form over the CNS table and checks what it writes, what it audits, when
 * it stays open and how table and field rules shape it. form() fetches the TNP row, sets
 * GLOBALREQUEST and runs the form; a test then drives it through the scripted desktop and reads
 * back the table, the response and the CAMBIOS history. Rules, queued answers and the request have
 * to be set before the form runs.
 */
#include "module/shell/form_frame.h"

#include "suite/framework/history.h"
#include "suite/tables/tables.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

constexpr const char* kKey = "?CNS:MODULO_";
constexpr const char* kNumber = "?CNS:CONSECUTIVO";

// The entries and the two hooks work on the same cns reference, so before_save sees what was
// typed.
class SampleForm : public shell::UpdateForm {
public:
    explicit SampleForm(Context& context)
        : UpdateForm(context, "sample", context.table<dat::CNS>()) {}

private:
    ui::Window definition() override {
        using namespace ui;
        return {"Consecutivo", Field{"Modulo :", Entry{kKey, cns.MODULO_, "@s8"}.configurable()},
                Field{"Consecutivo:", Entry{kNumber, cns.CONSECUTIVO, "@n08"}.configurable()},
                buttons()};
    }
    // An added record starts at 1 unless another number is typed, which is where the 1 beside
    // NUEVO in the audit test comes from.
    void PrimeFields() override { cns.CONSECUTIVO = 1; }
    // Refusing 13 gives the tests a save that is turned down without any database error.
    bool before_save() override { return cns.CONSECUTIVO != 13; }
    db::Table<dat::CNS>& cns = use<dat::CNS>();
};

class FormFrameTest : public test::ProcedureTest {
protected:
    FormFrameTest() {
        execute("DELETE FROM CNS");
        execute("INSERT INTO CNS (MODULO_, CONSECUTIVO) VALUES ('TNP', 7)");
        // SFLSEGC has to be on for field rules stored under an empty group to hold, which the
        // field-rule tests rely on.
        security::set_table_rule(ctx, "CNS", {.history = "CAMBIOS", .SFLSEGC = true});
    }

    // Fetching TNP first leaves that row in the buffer for change, view and remove to work on, so
    // the row must still exist at each call.
    test::ScriptedDesktop& form(Request request) {
        auto& cns = table<dat::CNS>();
        EXPECT_TRUE(cns.fetch(cns.CNSLLAVE, "TNP"));
        ctx.GLOBALREQUEST = request;
        return run([](Context& context) { SampleForm(context).run(); });
    }
    test::RowList counters() {
        return query("SELECT MODULO_, CONSECUTIVO FROM CNS ORDER BY MODULO_");
    }

    using Entries = std::vector<std::pair<int, std::string>>;
    Entries audit() {
        Entries entries;
        for (const HistoryEntry& entry : read_history(ctx, "CAMBIOS")) {
            EXPECT_EQ(entry.image.size(), 1500U);
            EXPECT_EQ(entry.prefix + " " + entry.user, "CNS ana");
            entries.emplace_back(entry.action, clip(entry.image));
        }
        return entries;
    }
    // Nine bytes of key, then the number, little-endian.
    static std::string image(std::string key, char number) {
        key.resize(13, '\0');
        key[9] = number;
        return key;
    }
};

TEST_F(FormFrameTest, AuditsEachWriteWithTheImagesBeforeAndAfter) {
    form(Request::add).type(kKey, "NUEVO").press("?OK");
    EXPECT_EQ(ctx.GLOBALRESPONSE, Response::completed);
    form(Request::change).type(kNumber, "9").press("?OK");
    EXPECT_THAT(counters(), Rows({{"NUEVO", 1}, {"TNP", 9}}));
    // Queued ahead, because the remove request asks its question while form() is still running.
    desktop.answer(ui::Answer::yes);
    EXPECT_FALSE(form(Request::remove).is_open());
    EXPECT_EQ(ctx.GLOBALRESPONSE, Response::completed);

    EXPECT_THAT(counters(), Rows({{"NUEVO", 1}}));
    // Each write leaves two entries: a 9 with the row as it stood before, then 1, 2 or 3 for the
    // add, change or removal. An added row has no earlier state, hence the empty image; a removal
    // shows the same image twice.
    EXPECT_EQ(audit(), (Entries{{9, ""},
                                {1, image("NUEVO", 1)},
                                {9, image("TNP", 7)},
                                {2, image("TNP", 9)},
                                {9, image("TNP", 9)},
                                {3, image("TNP", 9)}}));
}

TEST_F(FormFrameTest, WritesAndAuditsNothingUnlessARowChanges) {
    form(Request::change).type(kNumber, "9").press("?Cancel");
    EXPECT_EQ(form(Request::view).status(), "View Record");
    // Typing into a form opened for viewing must not reach the table, even through OK.
    desktop.type(kNumber, "9").press("?OK");
    EXPECT_EQ(ctx.GLOBALRESPONSE, Response::cancelled);
    desktop.answer(ui::Answer::no);
    form(Request::remove);
    EXPECT_EQ(ctx.GLOBALRESPONSE, Response::cancelled);
    EXPECT_EQ(desktop.message_boxes().back().preset, ui::Answer::no);  // what Enter gives at once
    EXPECT_THAT(counters(), Rows({{"TNP", 7}}));

    form(Request::change);
    // Nothing was typed, so the form still holds the 7 it read; writing its buffer back on OK
    // would undo the 8.
    execute("UPDATE CNS SET CONSECUTIVO = 8");  // a number drawn meanwhile
    desktop.press("?OK");
    EXPECT_THAT(counters(), Rows({{"TNP", 8}}));
    EXPECT_THAT(audit(), IsEmpty());
}

TEST_F(FormFrameTest, StaysOpenWhenTheSaveIsRefusedOrFails) {
    EXPECT_TRUE(form(Request::add).type(kKey, "TNP").press("?OK").is_open());
    EXPECT_THAT(messages(), ElementsAre("Ya existe un registro con esa llave"));
    // The key is new this time, so only before_save can refuse.
    EXPECT_TRUE(desktop.type(kKey, "OTRO").type(kNumber, "13").press("?OK").is_open());
    desktop.press("?Cancel");

    form(Request::change).type(kNumber, "9");
    // The row vanishes under the open form, so the change finds nothing to update: one halt, and
    // the form stays.
    execute("DELETE FROM CNS");
    EXPECT_TRUE(desktop.press("?OK").is_open());
    EXPECT_THAT(halts(), SizeIs(1));
    desktop.press("?Cancel");
    EXPECT_THAT(audit(), IsEmpty());
}

TEST_F(FormFrameTest, AForbiddenFormDoesNotEvenDelete) {
    security::set_table_rule(ctx, "CNS", {.history = "CAMBIOS", .SFLSEGT = true});
    for (const Request request : {Request::add, Request::change, Request::remove}) {
        EXPECT_FALSE(form(request).is_open());
        EXPECT_EQ(ctx.GLOBALRESPONSE, Response::cancelled);
    }
    // No message at all means that the remove request was turned down before its question.
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_THAT(counters(), Rows({{"TNP", 7}}));
}

// Each case sets two flags to show which one decides: SFCNC over SFCSR, SFCNV over SFCNC, SFCNR
// over SFCSR. The last two cases share one rule and differ by request: the entry is required both
// times but disabled only on a change.
TEST_F(FormFrameTest, AppliesTheFirstFieldRuleThatIsSet) {
    struct Case {
        FieldRule rule;
        Request request;
        bool hidden, enabled, required;
    };
    const Case cases[] = {
        {{.SFCNC = true, .SFCSR = true}, Request::add, false, false, false},
        {{.SFCNC = true, .SFCNV = true}, Request::add, true, true, false},
        {{.SFCNR = true, .SFCSR = true}, Request::add, false, true, false},
        {{.SFCSR = true, .SFCNM = true}, Request::add, false, true, true},
        {{.SFCSR = true, .SFCNM = true}, Request::change, false, false, true},
    };
    for (Case each : cases) {
        each.rule.SFCPROMPT = "Prefijo";
        security::set_field_rule(ctx, "CNS", kKey, "", each.rule);
        const ui::ControlView field = form(each.request).control(kKey);
        EXPECT_EQ(std::tuple(field.hidden, !field.disabled, field.required),
                  std::tuple(each.hidden, each.enabled, each.required));
        EXPECT_EQ(desktop.prompt(kKey), "Prefijo");
        // Holds for the second case too, where the entry itself is hidden.
        EXPECT_FALSE(desktop.hidden(std::string(kKey) + ":PROMPT"));
        desktop.close();
    }
}

// With SFLSEGU alone the form keeps its own prompt, with SFLSEGC alone the rule of the empty group
// holds, and with both the rule of the user's group does.
TEST_F(FormFrameTest, TheTableSaysWhoseFieldRulesHold) {
    security::set_field_rule(ctx, "CNS", kKey, "", {"Todos"});
    security::set_field_rule(ctx, "CNS", kKey, kev.GRUPO, {"Grupo"});
    const std::pair<TableRule, const char*> cases[] = {
        {{.SFLSEGU = true}, "Modulo :"},
        {{.SFLSEGC = true}, "Todos"},
        {{.SFLSEGC = true, .SFLSEGU = true}, "Grupo"},
    };
    for (const auto& [rule, prompt] : cases) {
        security::set_table_rule(ctx, "CNS", rule);
        EXPECT_EQ(form(Request::add).prompt(kKey), prompt);
        desktop.close();
    }
}

TEST_F(FormFrameTest, ReportsAFailedAuditAndKeepsTheSave) {
    // The history has nowhere to be written, which must cost a message but not the save.
    glo.PATH = home.file("no-such-folder/");
    form(Request::change).type(kNumber, "9").press("?OK");
    EXPECT_THAT(messages(), ElementsAre(HasSubstr("CAMBIOS.HIS")));
    EXPECT_EQ(ctx.GLOBALRESPONSE, Response::completed);
    EXPECT_THAT(counters(), Rows({{"TNP", 9}}));
}

TEST_F(FormFrameTest, TheHistoryKeyRecallsOneFieldOfTheRowLastSaved) {
    form(Request::change).type(kNumber, "42").press("?OK");
    form(Request::add).focus(kNumber).key(ui::Key::history);
    // The @n08 picture shows 42 in eight digits; the key entry stays empty because only the
    // focused field is recalled.
    EXPECT_EQ(desktop.text(kNumber), "00000042");
    EXPECT_EQ(desktop.text(kKey), "");
}

}  // namespace
}  // namespace rqau
