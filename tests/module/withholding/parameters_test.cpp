/*
 * Drives the windows Tnau:FrmPRF and Tnau:FrmPRFs, which edit the same PRF row, and checks what
 * they store, audit, refuse and hide. The tests work through the scripted desktop and then query
 * the table or read the audit trail. They rest on the fixture, which adds the class 02 and turns
 * the auditing of PRF on.
 */
#include "suite/framework/history.h"
#include "suite/framework/rights.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

class ParametersTest : public test::ProcedureTest {
protected:
    ParametersTest() {
        company.add("CTI", {{"CLASE_TIMP", "02"}});
        security::set_table_rule(ctx, "PRF", {.history = "RETENCION", .SFLSEGC = true});
    }
};

TEST_F(ParametersTest, OneFormAddsTheRowTheOtherChangesItAndBothAreAudited) {
    EXPECT_EQ(open("Tnau:FrmPRF").status(), "Record Will Be Added");
    desktop.type("?PRF:CLASE_TIMP", "02").type("?PRF:VRB_SLD", "10").type("?PRF:PRC_DED", "25");
    desktop.press("?OK");
    EXPECT_EQ(open("Tnau:FrmPRFs").status(), "Record Will Be Changed");
    desktop.answer_calendar(Date::from(1990, 12, 31)).press("?Button5");
    desktop.type("?PRF:N_VAR_TRAB", "11").type("?PRF:EXN_SEM", "-2.5").press("?OK");

    EXPECT_THAT(
        query("SELECT CNSPRF, CLASE_TIMP, N_VAR_TRAB, VRB_SLD, PRC_DED, EXN_SEM, FECHA_1 FROM PRF"),
        Rows({{20250307, "02", 11, 10, 25, -2.5, Date::from(1990, 12, 31)}}));
    const auto audit = read_history(ctx, "RETENCION");
    ASSERT_THAT(audit, SizeIs(4));
    // A save leaves two entries: action 9 with the image before it, then 1 for an added row or 2
    // for a changed one.
    EXPECT_EQ((std::vector{audit[0].action, audit[1].action, audit[2].action, audit[3].action}),
              (std::vector{9, 1, 9, 2}));
    EXPECT_EQ(clip(audit[0].image), "");
    EXPECT_EQ(audit[2].image, audit[1].image);
    const std::string& image = audit[3].image;
    // The class and its closing zero take bytes 4 to 6, and 11 follows as 0B 00, low byte first.
    // The length is given because the literal holds zeros.
    EXPECT_EQ(image.substr(4, 5), std::string("02\0\x0B\0", 5));
    // First 10 as 0A 00, then 31.12.1990: day 1F, month 0C and year C6 07, which is 0x07C6 = 1990.
    EXPECT_EQ(image.substr(39, 6), std::string("\x0A\0\x1F\x0C\xC6\x07", 6));
    EXPECT_EQ(clip(image).size(), 102U);
}

TEST_F(ParametersTest, AceptarChecksTheFieldsAgain) {
    // The row already holds two values that the window refuses, and the user touches neither, so
    // it is the check on ?OK that must find them.
    company.add("PRF", {{"CLASE_TIMP", "99"}, {"N_VAR_TRAB", 11}});
    open("Tnau:FrmPRF").type("?PRF:PRC_OBL", "30").press("?OK");
    EXPECT_EQ(desktop.windows(), 2) << "an unknown class opens the lookup";
    EXPECT_EQ(desktop.close().focused(), "?PRF:CLASE_TIMP");

    desktop.type("?PRF:CLASE_TIMP", "02").press("?OK");
    EXPECT_THAT(messages(), ElementsAre("Número maximo es 10"));
    EXPECT_THAT(query("SELECT CLASE_TIMP, PRC_OBL FROM PRF"), Rows({{"99", 0}}));
    desktop.type("?PRF:N_VAR_TRAB", "10").press("?OK");
    EXPECT_THAT(query("SELECT CLASE_TIMP, PRC_OBL FROM PRF"), Rows({{"02", 30}}));
}

TEST_F(ParametersTest, BothFormsObeyTheFieldRights) {
    company.add("PRF", {});
    security::set_field_rule(ctx, "PRF", "?PRF:PRC_EXN", "", {.SFCPROMPT = "Salud", .SFCNM = true});
    security::set_field_rule(ctx, "PRF", "?PRF:VRB_SLD", "", {.SFCNV = true});
    for (const char* form : {"Tnau:FrmPRF", "Tnau:FrmPRFs"}) {
        EXPECT_FALSE(open(form).enabled("?PRF:PRC_EXN"));
        EXPECT_EQ(desktop.prompt("?PRF:PRC_EXN"), "Salud");
        EXPECT_TRUE(desktop.hidden("?PRF:VRB_SLD"));
        desktop.press("?Cancel");
    }
}

TEST_F(ParametersTest, TwoOpenFormsEachAddARowToAnEmptyTableButNeverUndoAChange) {
    const auto save_both = [this](const char* value) {
        open("Tnau:FrmPRF").type("?PRF:PRC_DED", value);
        open("Tnau:FrmPRFs").type("?PRF:EXN_SEM", value).press("?OK").press("?OK");
        return query("SELECT PRC_DED, EXN_SEM FROM PRF ORDER BY CNSPRF");
    };
    // Both windows opened on an empty table, so both add: the upper one {0, 1}, then the lower one
    // {1, 0}.
    EXPECT_THAT(save_both("1"), Rows({{0, 1}, {1, 0}}));
    // Now both opened on {0, 1}. The upper window stores {0, 2}; the lower must then write its own
    // field alone and give {2, 2}, not put the old 1 back.
    EXPECT_THAT(save_both("2"), Rows({{2, 2}, {1, 0}}));
}

TEST_F(ParametersTest, AFailedReadIsNoEmptyTable) {
    company.add("PRF", {});
    database.fail_statement("FROM PRF");
    EXPECT_FALSE(open("Tnau:FrmPRFs").is_open());
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(test::TestDatabase::kInjected)));
}

}  // namespace
}  // namespace rqau
