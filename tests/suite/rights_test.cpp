/*
 * Runs the access rights, the rights editor, the history files and the owner cipher against the
 * fixture's context, home folder and scripted desktop. The rights tests store rules either
 * directly or through the editor, then read them back with rights() and rule(). The editor stores
 * a choice as soon as a control is used, so those checks run while its window is still open. The
 * history and cipher tests also look at the files themselves, since what is on disk matters there
 * as much as what is read back.
 */
#include "suite/framework/rights.h"

#include "platform/os/settings.h"
#include "suite/framework/cipher.h"
#include "suite/framework/history.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

class RightsTest : public test::ProcedureTest {
protected:
    // Luis may add and change but not remove, so a procedure without a rule for his group gives
    // him 1101.
    RightsTest() { security::save_user(ctx, {"luis", "NOM", {.remove = false}}); }

    // The four bytes, or "refused".
    std::string rights(std::string_view user, std::string_view key) {
        // O_VERIFI leaves the rights in the shared kev fields, so the digits must be read right
        // after it, and only when it returns true.
        if (!O_VERIFI(ctx, user, kev.APLICACION, key)) return "refused";
        return std::to_string(kev.A_ADI) + std::to_string(kev.A_MOD) + std::to_string(kev.A_BOR) +
               std::to_string(kev.A_VERONLY);
    }
    // The procedure's answer for the group comes first, then the one for ?Button4. A group without
    // rules gives a 1 and two blanks.
    std::string rule(std::string_view group) {
        return LEERSPR(ctx, kev.APLICACION, "pau010") +
               LEERSCC(ctx, kev.APLICACION, "pau010", "?Button4", group);
    }
    test::ScriptedDesktop& editor() {
        // The call to KEV045 names no procedure: PROCESO tells it that the rules are those of
        // pau010, so it is set before the run.
        kev.PROCESO = "pau010";
        return run([](Context& context) {
            KEV045(context, {"?Close", "?Button4"}, {{"?ACU:ANO", "ACU"}, {"?ACU:MES", "ACU"}});
        });
    }
};

TEST_F(RightsTest, AGroupsRuleReplacesItsUsersRightsInOneProcedure) {
    // The group's grant replaces the user's rights whole and is not combined with them. The two
    // flags turned off and the two left at their defaults give 0011, so here luis may remove,
    // which his own rights deny him.
    security::grant(ctx, "NOM", "pau010", {.add = false, .change = false});
    security::refuse(ctx, "NOM", "pau020");
    EXPECT_EQ(rights("luis", "pau010"), "0011");
    EXPECT_EQ(rights("luis", "pau020"), "refused");
    EXPECT_EQ(rights("luis", "pau090"), "1101");
    EXPECT_EQ(rights("luis", "KEV045"), "refused");
    EXPECT_EQ(rights(kUser, "pau020"), "1111");
    EXPECT_NE(rights(kUser, "KEV045"), "refused");
}

TEST_F(RightsTest, AnUnknownUserGetsNothing) {
    // The stored name has 30 characters and the last one tried has 31, so a lookup that cut names
    // to 30 would take the stranger for this user.
    const std::string longest(30, 'x');
    security::save_user(ctx, {longest, "NOM"});
    for (const std::string& name :
         {std::string("intruso"), std::string("LUIS"), std::string(), longest + "y"}) {
        EXPECT_FALSE(security::sign_in(ctx, name)) << name;
        EXPECT_EQ(kev.GRUPO, "");
        // Asks with the user that the failed sign-in left in kev, not with the name that was
        // tried.
        EXPECT_EQ(rights(kev.USUARIO, "pau010"), "refused") << name;
    }
    EXPECT_TRUE(security::sign_in(ctx, "luis"));
    EXPECT_EQ(kev.GRUPO, "NOM");
    // Signing in is not enough: luis has no right to KEV045, so the editor does not open for him.
    EXPECT_FALSE(editor().is_open());
}

TEST_F(RightsTest, TheEditorStoresAndLiftsAGroupsRules) {
    // The rights not unticked stay on, so taking away ?A_MOD alone gives 1011, including the
    // removal that luis lacks on his own.
    editor().choose("?Group", "NOM").choose("?Access", "Con estos derechos").tick("?A_MOD", false);
    desktop.select("?Controls", "?Button4").choose("?Rule", "Deshabilitado");
    EXPECT_EQ(rights("luis", "pau010"), "1011");
    EXPECT_EQ(rule("NOM"), "11D");
    EXPECT_EQ(rule("ADM"), "1  ");

    desktop.choose("?Access", "Denegado").choose("?Rule", "Sin restricción");
    EXPECT_EQ(rights("luis", "pau010"), "refused");
    EXPECT_EQ(rule("NOM"), "0  ");
    // Lifting the group's rule brings back the rights luis was saved with, which shows that the
    // rule never overwrote them.
    desktop.choose("?Access", "Con los derechos de cada usuario");
    EXPECT_EQ(rights("luis", "pau010"), "1101");

    // Row 1 of the list is ?ACU:MES, the second field handed to the editor. The tick is stored for
    // that field and group NOM together, so neither the field without a group nor ?ACU:ANO shows
    // it.
    desktop.type("?History", "ACUM").tick("?SFLSEGU").select("?FieldList", 1).tick("?SFCNV");
    EXPECT_EQ(LEERSFL(ctx, "ACU").history, "ACUM");
    EXPECT_TRUE(LEERSFC(ctx, "ACU", "?ACU:MES", "NOM").SFCNV);
    EXPECT_FALSE(LEERSFC(ctx, "ACU", "?ACU:MES", "").SFCNV);
    EXPECT_FALSE(LEERSFC(ctx, "ACU", "?ACU:ANO", "NOM").SFCNV);
}

TEST_F(RightsTest, TheEditorKeepsUsersButNeverLocksItsOwnOut) {
    // Denying access and deleting kUser bring two messages and change nothing: kUser still has
    // 1111.
    editor().choose("?Access", "Denegado").select("?UserList", kUser).press("?Delete");
    EXPECT_THAT(messages(), SizeIs(2));
    EXPECT_EQ(rights(kUser, "pau010"), "1111");
    EXPECT_FALSE(desktop.press("?Change").enabled("?ADMINISTRA"));

    // Cancel closes the form that ?Change opened above, so that ?Insert can be pressed. The group
    // typed as aud is listed as AUD.
    desktop.press("?Cancel").press("?Insert").type("?USUARIO", "eva").type("?GRUPO", "aud");
    desktop.tick("?A_ADI", false).press("?OK");
    EXPECT_EQ(rights("eva", "pau010"), "0111");
    EXPECT_THAT(desktop.choices("?Group"), ElementsAre("ADM", "AUD", "NOM"));
    // The answer is queued before the press, because the question comes up while the press is
    // being handled.
    desktop.select("?UserList", "luis").answer(ui::Answer::yes).press("?Delete");
    EXPECT_EQ(rights("luis", "pau010"), "refused");
}

using FrameworkTest = test::ProcedureTest;

TEST_F(FrameworkTest, AHistoryKeepsEveryByteAndStaysInItsFolder) {
    std::string image;
    // The counter is an int because a char could not reach 256 to end the loop.
    for (int byte = 0; byte < 256; ++byte) image += static_cast<char>(byte);
    // Text that looks like the file's own escapes must come back as plain text, and so must a
    // digit or a brace right after a run of zeros.
    image += "\\x41\n \\{9}" + std::string(3, '\0') + '7' + std::string(700, '\0') + "}";
    // The image holds 971 bytes so far, 256 and then 715, so 529 blanks are added. The file writes
    // them as one blank and \{529}: the count includes the byte before it, as with the 700 zeros.
    image.resize(1500, ' ');
    const int time = time_of_day(9, 5, 7, 30);
    // The blanks after the name are dropped, as the entry is found under DEPURA and in DEPURA.HIS.
    MAKELOG(ctx, "DEPURA  ", "emp", image, kLogDeleted, "muñoz", clock.today(), time);
    // This batch is a temporary that ends with the statement, and an entry left in it that way
    // must not reach the file.
    HistoryBatch(ctx, "DEPURA").MAKELOG("hsl", "dropped", kLogDeleted, "ana", clock.today(), time);

    const auto entries = read_history(ctx, "DEPURA");
    ASSERT_THAT(entries, SizeIs(1));
    EXPECT_EQ(entries[0].image, image);
    EXPECT_THAT(os::read_file(home.file("DEPURA.HIS")), EndsWith("7\\x00\\{700}} \\{529}\r\n"));
    EXPECT_EQ(entries[0].date + " " + entries[0].time + " " + entries[0].user,
              "2025-03-07 09:05:07.30 muñoz");
    for (const char* name : {"../fuera", "..\\fuera", ""}) {
        EXPECT_THROW(MAKELOG(ctx, name, "emp", "", kLogDeleted, "ana", clock.today(), time),
                     os::Error);
    }
}

TEST_F(FrameworkTest, ADamagedHistoryIsRefused) {
    // Counts that are no number, zero, negative, too large or unclosed, a count with no byte
    // before it, and hex escapes with wrong or too few digits.
    for (const std::string image :
         {"a\\{x}", "a\\{0}", "a\\{-1}", "a\\{99999999999}", "a\\{4", "\\{4}", "\\xZZ", "\\x4"}) {
        os::write_file(home.file("ROTO.HIS"), "2025-03-07\t10:30:00.00\tana\temp\t3\t" + image);
        EXPECT_THROW(read_history(ctx, "ROTO"), os::Error) << image;
    }
}

TEST_F(FrameworkTest, AStoredOwnerOpensOnlyWithItsKey) {
    const std::string owner = "DSN=nomina;PWD=secreto";
    const std::string stored = O_ENCRIPTA(ctx, owner, kEncipher);
    EXPECT_THAT(stored, Not(HasSubstr("secreto")));
    // Blanks after the stored text do no harm, and a blank text gives an empty owner instead of an
    // error.
    EXPECT_EQ(O_ENCRIPTA(ctx, stored + "  ", kDecipher), owner);
    EXPECT_EQ(O_ENCRIPTA(ctx, " ", kDecipher), "");

    // With the setting on a key file that does not exist, deciphering must fail without making the
    // file. Enciphering under the new setting does not open the old text either.
    process.INIMgr().set("Seguridad", "ArchivoLlave", "otra.key");
    EXPECT_THROW(O_ENCRIPTA(ctx, stored, kDecipher), os::Error);
    EXPECT_FALSE(os::file_exists(home.file("otra.key")));
    O_ENCRIPTA(ctx, owner, kEncipher);
    EXPECT_THROW(O_ENCRIPTA(ctx, stored, kDecipher), os::Error);
}

}  // namespace
}  // namespace rqau
