/*
 * Exercises the frame that procedures run in: the rights check, the table check, the steps before
 * and after the window opens, failures, calls to other procedures, the rights editor and runs
 * without a window. Most tests build a Sample from a few step lambdas, run it, and read the
 * desktop, halts, log, response or process outcome. Others open real procedures by name to compare
 * the control names under which rights are stored. Rights and request are set before the procedure
 * starts, and a question's answer is queued before the key that raises it.
 */
#include <latch>

#include "sample_procedure.h"
#include "support/spoiled_locks.h"

namespace rqau {
namespace {

using test::kSampleKey;
using test::Sample;

class ProcedureFrameTest : public test::ProcedureTest {
protected:
    // Stores the rule for NOM, the group whose rules bind the clerk, so a test sees its effect
    // only after sign_in_as_clerk().
    void restrict(std::string_view control, std::string_view rule) {
        security::restrict_control(ctx, "NOM", kSampleKey, control, rule);
    }
};

TEST_F(ProcedureFrameTest, ARefusedUserGetsNothingAtAll) {
    security::refuse(ctx, "NOM", kSampleKey);
    sign_in_as_clerk();
    execute("DROP TABLE TMT");  // not even this is noticed
    // The same step serves as prepare and as button, so one line in the log would betray either of
    // them running.
    const Sample::Step work = [](Sample& sample) { sample.log.line("trabajo"); };
    const Procedure procedure = Sample::with({.prepare = work, .button = work});

    run(procedure);
    EXPECT_THAT(desktop.titles(), IsEmpty());
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_EQ(ctx.GLOBALRESPONSE, Response::cancelled);
    EXPECT_EQ(process.outcome(), Outcome::refused);

    // With PROCESO_WEB set, the button step would run without being pressed, so the refusal has to
    // stop that path as well. The log check below covers both runs.
    kev.PROCESO_WEB = "Rqweb.exe";
    run(procedure);
    EXPECT_THAT(log(), IsEmpty());
}

TEST_F(ProcedureFrameTest, AMissingTableIsNamedBeforeAnyStepRuns) {
    execute("DROP TABLE TMT");
    // The step only fails the test, which proves that the tables are checked before prepare.
    run(Sample::with({.prepare = [](Sample&) { ADD_FAILURE(); }}));
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("TMT")));
    EXPECT_THAT(desktop.titles(), IsEmpty());
}

// The halt in prepare comes before any press. The first press still counts it and records false;
// that run's end closes the account, so the second press records true although the halt list still
// holds the message.
TEST_F(ProcedureFrameTest, ARunAnswersForFailuresSinceItsWindowOpenedOrTheLastRunEnded) {
    std::vector<bool> clean;
    const Procedure procedure = Sample::with({
        .prepare = [](Sample& sample) { shell::halt(sample.ctx, "Motivo no leído"); },
        .button = [&](Sample&) { clean.push_back(!shell::FailureWatch().any()); },
    });
    open(procedure).press("?Button4").press("?Button4");
    EXPECT_THAT(halts(), ElementsAre("Motivo no leído"));
    EXPECT_THAT(clean, ElementsAre(false, true));
}

// The button step tries to undo both restrictions, and neither gives way. The rule for the entry
// is stored in lower case and must still find ?GLO:E_H.
TEST_F(ProcedureFrameTest, WhatTheRightsHidOrDisabledStaysSo) {
    restrict("?glo:e_h", security::kHidden);
    restrict("?Close", "1d");
    sign_in_as_clerk();
    open(Sample::with({.button = [](Sample& sample) {
        sample.control("?GLO:E_H").show();
        sample.control("?Close").enable();
    }})).press("?Button4");
    EXPECT_TRUE(desktop.hidden("?GLO:E_H"));
    // Disabling is not hiding: the rule on ?Close leaves the button in view.
    EXPECT_FALSE(desktop.hidden("?Close"));
    EXPECT_FALSE(desktop.enabled("?Close"));
}

TEST_F(ProcedureFrameTest, ARuleForChangesDisablesOnlyOnAChange) {
    restrict("?glo:e_h", security::kDisabledOnChange);
    // This rule leaves the button enabled under all three requests, the change included, unlike
    // the one above.
    restrict("?Button4", "2 ");
    sign_in_as_clerk();
    for (const Request request : {Request::none, Request::add, Request::change}) {
        ctx.GLOBALREQUEST = request;
        run(Sample::with({}));
        // Of the three requests only change disables the entry.
        EXPECT_EQ(desktop.enabled("?GLO:E_H"), request != Request::change);
        EXPECT_TRUE(desktop.enabled("?Button4"));
        desktop.close();
    }
}

TEST_F(ProcedureFrameTest, CallsFollowTheRightsAndTheWindowsOwnRequest) {
    std::vector<Request> asked;
    bool completed = false;
    const Procedure procedure = Sample::with({.button = [&](Sample& sample) {
        // Assigned anew at each press, so the false after the second press cannot be left over
        // from the start.
        completed = sample.call([&](Context& called) {
            asked.push_back(called.GLOBALREQUEST);
            // The callee answers completed whenever it runs, so a false from call() means that it
            // was not run.
            called.GLOBALRESPONSE = Response::completed;
        });
    }});

    run(procedure).press("?Button4").close();
    EXPECT_TRUE(completed);
    // The select given to the callee must not stay behind in the caller's context.
    EXPECT_EQ(ctx.GLOBALREQUEST, Request::none);

    ctx.GLOBALREQUEST = Request::view;
    run(procedure).press("?Button4").close();
    EXPECT_FALSE(completed);

    security::grant(ctx, "NOM", kSampleKey, security::kNoRights);
    sign_in_as_clerk();
    run(procedure).press("?Button4").close();
    // Three presses leave two entries, because the press in the window opened for viewing makes no
    // call. The first entry comes from the window without a request, the second from the clerk
    // without rights, who is given view in place of select.
    EXPECT_THAT(asked, ElementsAre(Request::select, Request::view));
}

TEST_F(ProcedureFrameTest, AltF11AsksForTheProceduresDocument) {
    kev.APLICACION = "NOMINA";
    open(Sample::with({})).key(ui::Key::alt_f11);
    // The first argument is the procedure's key with its colon turned into an underscore, the last
    // is the key as it stands, and NOMINA comes from kev.APLICACION.
    EXPECT_THAT(siblings.calls(), ElementsAre("O_TRAERTF(tnau_Sample, NOMINA, RQAU, tnau:Sample)"));
}

TEST_F(ProcedureFrameTest, AltF12OpensTheRightsEditorForAdministratorsOnly) {
    kev.CNFOPCION = "5.5";
    // Answering with cancel lets the question be read while the editor stays shut, which the
    // window count of 1 confirms.
    open(Sample::with({})).answer(ui::Answer::cancel).key(ui::Key::alt_f12);
    const ui::Message question = desktop.message_boxes().at(0);
    EXPECT_EQ(question.text, "Define Seguridad en RQAU| para el Procedimiento :| ? tnau:Sample");
    EXPECT_EQ(question.caption, "RQAU VERSION 5.5");
    EXPECT_EQ(question.preset, ui::Answer::cancel);
    EXPECT_EQ(desktop.windows(), 1);

    EXPECT_EQ(desktop.answer(ui::Answer::yes).key(ui::Key::alt_f12).windows(), 2);
    // One close for the editor and one for the procedure; forget() then drops what was recorded,
    // so that the message count below starts from nothing.
    desktop.close().close().forget();

    sign_in_as_clerk();
    // A yes is waiting, yet no second window opens: the clerk is stopped by his rights and not by
    // the answer.
    EXPECT_EQ(open(Sample::with({})).answer(ui::Answer::yes).key(ui::Key::alt_f12).windows(), 1);
    EXPECT_THAT(messages(), SizeIs(1));
}

// The controls that real windows hand to the rights editor, as their constructors listed them:
// spelling and order are those under which the rights are stored. A mark spelt otherwise would
// lose every right stored for that control.
TEST_F(ProcedureFrameTest, TheRightsEditorGetsEachWindowsControlsInTheirStoredSpellingAndOrder) {
    company.hire("100").with_salary(1'500'000);
    // What the withholding and the averages need to open.
    company.add("PRF", {{"CLASE_TIMP", "99"}, {"N_VAR_TRAB", 11}});
    company.payroll().calendar(2025).closed_through(2);
    // The lists are compared whole, so a control added, dropped, moved or written in another case
    // fails the test. Case counts here though the desktop finds controls without regard to it: the
    // menu's entry is listed as ?loc:find, while the menu tests type into ?LOC:FIND.
    const struct {
        std::string_view procedure;
        std::vector<std::string> controls;
    } windows[] = {
        {"Pau0301",
         {"?glo:aumento", "?Button7", "?LOC:Cod_Motivo", "?CallLookup:2", "?GLO:VALORFIJO",
          "?glo:ndias", "?GLO:SALARIO2", "?GLO:DIAS", "?Button5", "?Button4", "?Close", "?GLO:F_ID",
          "?Button8", "?GLO:F_FD", "?Button9", "?GLO:AUMENTOENERO", "?Button6"}},
        {"Rqau:ReconstGentiext",
         {"?GLO:CIUDAD",     "?CallLookup",    "?GLO:OBSERVACION",  "?GLO:BCO",
          "?CallLookup:3",   "?GLO:OUPUT",     "?LOC:OFIDES",       "?LOC:OFIEXP",
          "?LOC:FECHA_GIRO", "?Button6",       "?LOC:COD_CONVENIO", "?GLO:FECHA_PAGO",
          "?Button7",        "?LOC:DOCTO_SOL", "?LOC:DIG_VR",       "?LOC:APELLIDO",
          "?LOC:NOMBRE",     "?LOC:DIRECCION", "?LOC:TELEFONO",     "?loc:debugemp",
          "?Button1",        "?Close",         "?Button8",          "?Button5"}},
        {"Tnau:FrmCNS", {"?CNS:MODULO_", "?CNS:CONSECUTIVO", "?OK", "?Cancel", "?Help"}},
        {"Tnau:BrwCNS",
         {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CNS:MODULO_", "?Close", "?Help"}},
        {"Pau0801",
         {"?EMP:EMPLEADO", "?EMP:APELLIDO", "?Close", "?Help", "?Select:2", "?Button4",
          "?Button5"}},
        {"Pau011", {"?Select:2", "?SPRE:APELLIDO", "?SPRE:EMPLEADO", "?Close", "?Help"}},
        {"Rqau:SlcCNV_CPV", {"?Select:2", "?CNV:CONVENIO", "?CNV:DESCRIPCION", "?Close", "?Help"}},
        {"Tnau:BrwAcuEmp",
         {"?Close", "?Help", "?LOC:ANO", "?LOC:MES", "?LOC:PRD", "?Button6", "?ACU:CONCEPTO",
          "?EMP:EMPLEADO", "?EMP:APELLIDO", "?EMP:DOCTO_IDENT", "?Insert", "?Change", "?Delete"}},
        {"Tnau:SlcCPR",
         {"?Select:2", "?Close", "?Help", "?CPR:PERIODO", "?Button4", "?Button5", "?CPR:MES",
          "?CPR:ANO"}},
        {"Rqau:BrwRQWEB", {"?Close", "?Help", "?Button6", "?Insert", "?Change", "?Delete"}},
        {"Rqaum:TreeApp", {"?loc:find", "?Button7", "?Button8", "?Button3", "?Button4"}},
        {"Pau0302",
         {"?GLO:N_VAR_TRAB", "?LookupFile", "?glo:pth_aum", "?glo:reg_aum", "?TMT:COD_MOTIVO",
          "?CallLookup:2", "?glo:debugrqau", "?Button4", "?Close"}},
        {"Pau020",
         {"?glo:concepto", "?CallLookup:4", "?GLO:F_I",       "?Button10",      "?GLO:F_F",
          "?Button11",     "?GLO:TIPO_NOM", "?GLO:CLASE_NOM", "?CallLookup",    "?GLO:ANO",
          "?GLO:MES",      "?GLO:PRD",      "?CallLookup:2",  "?glo:ano_h",     "?glo:mes_h",
          "?glo:prd_h",    "?CallLookup:3", "?KEV:ANO",       "?GLO:CLASIFICA", "?CallLookup:5",
          "?glo:desde",    "?Button8",      "?glo:hasta",     "?Button9",       "?Button4",
          "?Close"}},
        {"Rqau:WinIngGrav",
         {"?glo:concepto", "?CallLookup:4", "?GLO:N_VAR_TRAB", "?GLO:TIPO_NOM", "?GLO:CLASE_NOM",
          "?CallLookup",   "?GLO:ANO",      "?GLO:MES",        "?GLO:PRD",      "?CallLookup:2",
          "?glo:ano_h",    "?glo:mes_h",    "?glo:prd_h",      "?CallLookup:3", "?GLO:CLASIFICA",
          "?CallLookup:5", "?glo:desde",    "?Button8",        "?glo:hasta",    "?Button9",
          "?Button4",      "?Close"}},
        {"Tnau:FrmPRFs",
         {"?PRF:CLASE_TIMP", "?CallLookup", "?PRF:N_VAR_TRAB", "?PRF:VRB_SLD", "?PRF:EXN_SEM",
          "?PRF:PRC_EXN", "?PRF:PRC_OBL", "?PRF:FECHA_1", "?Button5", "?OK", "?Cancel", "?Help"}},
        {"Rqau:FrmEQCL",
         {"?EQCL:DESDE", "?Button3", "?EQCL:HASTA", "?Button4", "?Button2", "?Cancel"}},
        {"Pau010",
         {"?glo:agrupa",     "?CallLookup:4", "?glo:agrupa_hr", "?CallLookup:5",  "?glo:denomina",
          "?GLO:E_D",        "?CallLookup:6", "?GLO:TIPO_NOM",  "?GLO:CLASE_NOM", "?CallLookup:3",
          "?glo:agrupa_tra", "?glo:dato_agr", "?CallLookup:7",  "?GLO:ANO",       "?GLO:MES",
          "?GLO:PRD",        "?CallLookup:2", "?glo:ano_h",     "?glo:mes_h",     "?glo:prd_h",
          "?CallLookup",     "?Button4",      "?Close"}},
        {"Rqau:WinRetMas",
         {"?LOC:DIVISION", "?Button6", "?LOC:F_RETIRO", "?Button7", "?Button5", "?Button4",
          "?Close"}},
        {"Tnau:FrmPRF",
         {"?PRF:CLASE_TIMP", "?CallLookup", "?PRF:N_VAR_TRAB", "?PRF:VRB_SLD", "?PRF:PRC_DED",
          "?PRF:PRC_EXN", "?PRF:PRC_OBL", "?OK", "?Cancel", "?Help"}},
        {"Rqau:FrmQCLA",
         {"?QCL:DESDE", "?Button3", "?QCL:HASTA", "?Button4", "?Button2", "?Cancel"}},
        {"Rqau:WinMatESEMas",
         {"?LOC:F_INGRESO", "?Button7", "?LOC:EMPSS_SF", "?LOC:SUC_SF", "?LOC:SER_SF",
          "?CallLookup", "?LOC:EMPSS_PE", "?LOC:SUC_PE", "?LOC:SER_PE", "?CallLookup:2",
          "?LOC:EMPSS_RP", "?LOC:SUC_RP", "?LOC:SER_RP", "?CallLookup:3", "?Button5", "?Button4",
          "?Close"}},
        {"pau104", {"?GLO:ANO", "?glo:ano_h", "?Button4", "?Close"}},
        {"Pau220", {"?Button2", "?Cancel"}},
        {"Tnau:CptGlo",
         {"?glo:desde", "?CallLookup", "?glo:hasta", "?CallLookup:2", "?Close", "?Button2"}},
        {"Tnau:CrrMlqBCO",
         {"?GLO:TIPO_NOM", "?GLO:CLASE_NOM", "?CallLookup", "?GLO:ANO", "?GLO:MES", "?GLO:PRD",
          "?CallLookup:2", "?Button4", "?Close"}},
        {"Tnau:DepAcu",
         {"?GLO:TIPO_NOM", "?GLO:CLASE_NOM", "?CallLookup", "?GLO:ANO", "?GLO:MES", "?GLO:PRD",
          "?CallLookup:2", "?glo:ano_h", "?glo:mes_h", "?glo:prd_h", "?CallLookup:3",
          "?glo:historico", "?Button4", "?Close"}},
        {"tnau:WinAcuNom", {"?Button4", "?Close"}},
        {"Rqau:WinCierreCPV",
         {"?GLO:TIPO_NOM", "?GLO:CLASE_NOM", "?CallLookup", "?GLO:ANO", "?GLO:MES", "?GLO:PRD",
          "?CallLookup:2", "?GLO:ANO_M", "?GLO:MES_M", "?CallLookup:3", "?GLO:CONVENIO_D",
          "?CallLookup:4", "?GLO:CONVENIO_H", "?CallLookup:5", "?OkButton", "?Cancel"}},
        {"Rqau:WinChgMLQ",
         {"?GLO:E_D", "?CallLookup", "?GLO:TIPO_NOM", "?GLO:CLASE_NOM", "?CallLookup:2",
          "?CallLookup:3", "?GLO:ANO", "?GLO:MES", "?GLO:PRD", "?Button5", "?Button4", "?Close"}},
        {"Rqau:FrmQCL_M", {"?QCL:DESDE", "?Button3", "?Button2", "?Cancel"}},
        {"pau030a",
         {"?glo:f_d", "?Button8", "?TMT:COD_MOTIVO", "?CallLookup:2", "?glo:rel_snd_d",
          "?CallLookup", "?glo:rel_snd_h", "?CallLookup:3", "?glo:ofi_d", "?CallLookup:4",
          "?glo:ofi_h", "?CallLookup:5", "?Button4", "?Close"}},
        {"pau030d",
         {"?glo:aumento",   "?Button10",     "?TMT:COD_MOTIVO", "?CallLookup:2",    "?GLO:TIPO_NOM",
          "?GLO:CLASE_NOM", "?CallLookup",   "?glo:tipo_nom_h", "?glo:clase_nom_h", "?CallLookup:5",
          "?glo:rel_snd_d", "?CallLookup:3", "?glo:rel_snd_h",  "?CallLookup:4",    "?glo:ofi_d",
          "?CallLookup:6",  "?glo:ofi_h",    "?CallLookup:7",   "?Button4",         "?Close"}},
        {"Tnau:WinAuCat",
         {"?glo:f_d",         "?Button8",       "?TMT:COD_MOTIVO", "?CallLookup:2",
          "?glo:tbgencat",    "?glo:genvarmax", "?Button9",        "?glo:genvarmin",
          "?Button10",        "?glo:tbgenNiv",  "?glo:genvarprc",  "?Button13",
          "?glo:genvartpprc", "?Button14",      "?glo:desde",      "?Button11",
          "?glo:hasta",       "?Button12",      "?glo:ofi_d",      "?CallLookup:4",
          "?glo:ofi_h",       "?CallLookup:5",  "?glo:rel_snd_d",  "?CallLookup",
          "?glo:rel_snd_h",   "?CallLookup:3",  "?Button4",        "?Close"}},
        {"Rqau:WinDupDNH",
         {"?LOC:CLASE_D", "?CallLookup:7", "?CallLookup", "?LOC:FECHA_D", "?Button5",
          "?LOC:FECHA_H", "?Button6", "?LOC:CLASE_H", "?Button4", "?Close"}},
        {"pau0603", {"?GLO:E_D", "?CallLookup:6", "?GLO:E_H", "?Button4", "?Close"}},
        {"pau0605", {"?LookupFile", "?glo:arch", "?Button4", "?Close"}},
        {"pau0802", {"?Button4", "?Close"}},
        {"pau090",
         {"?GLO:E_D", "?CallLookup:6", "?glo:agrupa", "?CallLookup:2", "?glo:agrupa_tra",
          "?glo:dato_agr", "?CallLookup:7", "?GLO:TIPO_NOM", "?GLO:CLASE_NOM", "?CallLookup:3",
          "?glo:tipo_nom_h", "?glo:clase_nom_h", "?CallLookup", "?Close", "?Button4"}},
        {"Pau091",
         {"?GLO:TIPO_NOM", "?GLO:CLASE_NOM", "?CallLookup", "?LOC:DIVISOR", "?OkButton", "?Close"}},
        {"Pau110",
         {"?glo:agrupa_tra", "?glo:dato_agr", "?CallLookup:7", "?glo:dato_agr_f", "?CallLookup",
          "?glo:agrupa_tra_f", "?Button4", "?Close"}},
        {"tnau:WinDepEmp", {"?GLO:E_D", "?CallLookup:6", "?glo:historico", "?Button4", "?Close"}},
        {"Rqau:WinGenDNOM",
         {"?GLO:TIPO_NOM", "?GLO:CLASE_NOM", "?CallLookup:3", "?GLO:PRD", "?GLO:MES", "?CallLookup",
          "?GLO:ANO", "?loc:envio", "?CallLookup:2", "?Button3", "?Cancel"}},
        {"Rqau:WinRContratos",
         {"?GLO:E_D", "?CallLookup:6", "?GLO:E_H", "?CallLookup", "?Button4", "?Close"}},
        {"Rqau:VerificaIdentity", {"?Button4", "?Button5", "?OkButton", "?Button3", "?Close"}},
        {"Rqau:ProbO_Fcomercila", {"?Loc:FechaInicial", "?loc:Dias", "?Button4", "?Close"}},
        {"Rqau:WinSustPtr",
         {"?GLO:FRETIRO", "?Button8", "?Loc:ciadesde", "?CallLookup:2", "?Loc:ciaHasta",
          "?CallLookup:3", "?GLO:E_D", "?CallLookup:6", "?GLO:E_H", "?CallLookup",
          "?Loc:FechaSustitucion", "?Button7", "?loc:fecharetiro", "?Button6", "?Button4",
          "?Close"}},
        {"Rqau:WinSustPtrTRC",
         {"?Loc:ciadesde", "?CallLookup:2", "?Loc:ciaHasta", "?CallLookup:3", "?GLO:E_D",
          "?CallLookup:6", "?GLO:E_H", "?CallLookup", "?Loc:FechaSustitucion", "?Button7",
          "?glo:tipo_nom_h", "?glo:clase_nom_h", "?CallLookup:4", "?Button4", "?Close"}},
        {"Rqau:FrmWEB",
         {"?RQWEB:CNSRQWEB", "?RQWEB:NOMBREPROCESO", "?RQWEB:DATA_SET", "?RQWEB:CDGCIA",
          "?RQWEB:USUARIO", "?RQWEB:ESTADO", "?OK", "?Cancel", "?Help"}},
    };
    for (const auto& window : windows) {
        // The loop goes on after a mismatch, so the trace is what tells which window a failure
        // belongs to.
        SCOPED_TRACE(window.procedure);
        // The yes has to be queued first, since the key raises the question at once and the editor
        // opens only on that answer.
        open(window.procedure).answer(ui::Answer::yes).key(ui::Key::alt_f12);
        // Column 0 holds the stored names; column 1 holds the labels that the user reads.
        EXPECT_EQ(desktop.column("?Controls", 0), window.controls);
        // The editor closes first and the procedure beneath it second, so the next window starts
        // on an empty desktop.
        desktop.close().close().forget();
    }
}

// The fields that an update form's field rights govern are its marked entries, and reach the rights
// editor in the order under which their rules are stored.
TEST_F(ProcedureFrameTest, TheRightsEditorGetsEachFormsGovernedFieldsInTheirStoredOrder) {
    company.add("PRF", {{"CLASE_TIMP", "99"}, {"N_VAR_TRAB", 11}});
    // The two forms over PRF begin with the same three fields and differ only after them.
    const std::vector<std::string> withholding = {"?PRF:CLASE_TIMP", "?PRF:N_VAR_TRAB",
                                                  "?PRF:VRB_SLD"};
    // The first list is taken by value, so the copy grows and the shared one stays as it is for
    // the next form.
    const auto with = [](std::vector<std::string> first, const std::vector<std::string>& more) {
        first.insert(first.end(), more.begin(), more.end());
        return first;
    };
    // Buttons are left out here: Tnau:FrmPRF has ten controls in the table of the test above but
    // only these six fields, without its lookup, ?OK, ?Cancel and ?Help.
    const struct {
        std::string_view procedure;
        std::vector<std::string> fields;
    } forms[] = {
        {"Tnau:FrmCNS", {"?CNS:MODULO_", "?CNS:CONSECUTIVO"}},
        {"Tnau:FrmPRF", with(withholding, {"?PRF:PRC_DED", "?PRF:PRC_EXN", "?PRF:PRC_OBL"})},
        {"Tnau:FrmPRFs",
         with(withholding, {"?PRF:EXN_SEM", "?PRF:PRC_EXN", "?PRF:PRC_OBL", "?PRF:FECHA_1"})},
        {"Rqau:FrmWEB",
         {"?RQWEB:CNSRQWEB", "?RQWEB:NOMBREPROCESO", "?RQWEB:DATA_SET", "?RQWEB:CDGCIA",
          "?RQWEB:USUARIO", "?RQWEB:ESTADO"}},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.procedure);
        open(form.procedure).answer(ui::Answer::yes).key(ui::Key::alt_f12);
        // An exact comparison again, since a field out of its order would no longer match the
        // order of the stored rules.
        EXPECT_EQ(desktop.column("?FieldList", 0), form.fields);
        desktop.close().close().forget();
    }

    // The totals' form opens from its browse, on an employee; its controls are held here alone.
    company.payroll().calendar(2025);
    company.hire("100");
    // The insert puts the form on top of the browse, so the key reaches the form and the editor
    // describes that one.
    open("Tnau:BrwAcuEmp").press("?Insert").answer(ui::Answer::yes).key(ui::Key::alt_f12);
    const std::vector<std::string> totals = {"?ACU:CONCEPTO", "?ACU:ANO",        "?ACU:MES",
                                             "?ACU:PERIODO",  "?ACU:HORAS",      "?ACU:VALOR",
                                             "?ACU:HORASMND", "?ACU:VALORMND",   "?ACU:CCOSTO",
                                             "?ACU:DIVISION", "?ACU:SUCURSALAMA"};
    // These eleven fields are the sixteen controls below without the two lookups and the three
    // closing buttons.
    EXPECT_EQ(desktop.column("?FieldList", 0), totals);
    EXPECT_THAT(
        desktop.column("?Controls", 0),
        ElementsAre("?ACU:CONCEPTO", "?CallLookup", "?ACU:ANO", "?ACU:MES", "?ACU:PERIODO",
                    "?CallLookup:2", "?ACU:HORAS", "?ACU:VALOR", "?ACU:HORASMND", "?ACU:VALORMND",
                    "?ACU:CCOSTO", "?ACU:DIVISION", "?ACU:SUCURSALAMA", "?OK", "?Cancel", "?Help"));
    // Three windows are open here, the editor, the form and the browse, hence one close more than
    // in the loop.
    desktop.close().close().close().forget();
}

// The rights are stored in one mix of cases and looked up in another: pau0301 against Pau0301 for
// the procedure, ?glo:aumento against ?GLO:AUMENTO for the control. A comparison that minds case
// would silently show the clerk what was withheld.
TEST_F(ProcedureFrameTest, ARightStoredUnderTheOldSpellingStillHolds) {
    company.hire("100").with_salary(1'500'000);
    security::restrict_control(ctx, "NOM", "pau0301", "?glo:aumento", security::kHidden);
    security::restrict_control(ctx, "NOM", "pau0301", "?LOC:Cod_Motivo", security::kDisabled);
    security::restrict_control(ctx, "NOM", "pau0301", "?Button8", security::kDisabled);
    security::restrict_control(ctx, "NOM", "pau0302", "?glo:pth_aum", security::kDisabled);
    security::restrict_control(ctx, "NOM", "tnau:brwCNS", "?Insert:3", security::kHidden);
    sign_in_as_clerk();
    open("Pau0301");
    EXPECT_TRUE(desktop.hidden("?GLO:AUMENTO"));
    EXPECT_FALSE(desktop.enabled("?LOC:COD_MOTIVO"));
    EXPECT_FALSE(desktop.enabled("?Button8"));
    // No rule names this button; it shows that the rules beside it do not spill over to the rest
    // of the window.
    EXPECT_TRUE(desktop.enabled("?Button9"));
    desktop.close().forget();
    EXPECT_FALSE(open("Pau0302").enabled("?GLO:PTH_AUM"));
    desktop.close().forget();
    EXPECT_TRUE(open("Tnau:BrwCNS").hidden("?Insert:3")) << "a browse's button";
    // The neighbouring browse button has no rule and must stay visible.
    EXPECT_FALSE(desktop.hidden("?Change:3"));
}

TEST_F(ProcedureFrameTest, AProcedureCanEndBeforeItsWindowOrWorkByItself) {
    // Cancelling in prepare ends the run before a window exists, so no title is ever recorded.
    run(Sample::with({.prepare = [](Sample& sample) { sample.cancel(); }}));
    EXPECT_THAT(desktop.titles(), IsEmpty());
    EXPECT_EQ(ctx.GLOBALRESPONSE, Response::cancelled);

    // The opened step does the work and ends the procedure itself, with no press. The title is
    // still recorded, which tells this path from the cancelled one.
    run(Sample::with({.opened = [](Sample& sample) {
        sample.glo.TREG = 80;
        sample.FINALIZAR_PROCESO();
    }}));
    EXPECT_THAT(desktop.titles(), ElementsAre("Muestra"));
    EXPECT_FALSE(desktop.is_open());
    // The 80 set inside the step must not be left in the test's own glo once the procedure has
    // ended.
    EXPECT_EQ(glo.TREG, 0);
    EXPECT_EQ(ctx.GLOBALRESPONSE, Response::completed);
}

TEST_F(ProcedureFrameTest, WhatAHandlerLetsOutHaltsAndTheWindowStays) {
    const std::string sql = "DELETE FROM NO_EXISTE";
    open(Sample::with({.button = [&](Sample& sample) {
        // The table does not exist, so the statement throws and FINALIZAR_PROCESO below is never
        // reached. That is why the window is still open at the end.
        sample.ctx.database().execute(sql);
        sample.FINALIZAR_PROCESO();
    }})).press("?Button4");
    EXPECT_THAT(halts(), ElementsAre(EndsWith(" " + sql)));
    // The clipboard gets the bare statement, while the halt text only ends with it.
    EXPECT_EQ(desktop.clipboard(), sql);
    EXPECT_TRUE(desktop.is_open());
}

// Once the company cannot be opened again, a run in a window tells why once and ends: it does not
// halt again at each later unit, with the same reason, as many times as it has employees left.
TEST_F(ProcedureFrameTest, ARunWhoseCompanyIsGivenUpEndsOnceItHasSaidWhy) {
    if (test::TestDatabase::server_configured()) GTEST_SKIP() << "the locks are SQLite's";
    {
        // The layer has to exist before open(), because only connections made during its lifetime
        // pass through it.
        test::SpoiledLocks layer;  // opened from now on, the window's connection goes through it
        const Procedure procedure = Sample::with({.button = [&](Sample& sample) {
            // Six units, of which only the first can succeed. If the run did not end by itself,
            // the later ones would each add a halt and the expected lists would be longer.
            for (const char* code : {"01", "02", "03", "04", "05", "06"}) {
                shell::unit(sample.ctx, shell::forms::plain(" TMT "), [&] {
                    sample.tmt.clear();
                    sample.tmt.COD_MOTIVO = code;
                    sample.tmt.add();
                });
                // Spoiling starts once the unit for 01 is over, so that row is kept and 02 is the
                // first to fail. The comparison goes through string_view because == on two char
                // pointers would compare addresses and not text.
                if (code == std::string_view("01")) layer.spoil(true);  // and its opening again
            }
        }});
        const std::string why = "No se pudo abrir de nuevo la base de datos";
        open(procedure).press("?Button4");
        // The unit in hand fails as any other, and the next says why.
        EXPECT_THAT(halts(), ElementsAre(Not(HasSubstr(why)), HasSubstr(why)));
        EXPECT_TRUE(desktop.is_open());

        // Forgetting the earlier halts makes the one expected below belong to this press alone.
        desktop.forget().press("?Button4");
        EXPECT_THAT(halts(), ElementsAre(HasSubstr(why))) << "pressed again, it says so once more";
        EXPECT_TRUE(desktop.is_open());
        desktop.finish();  // its connection goes through the layer
    }
    // Only the row stored before the locks were spoiled is there; the failed units left nothing
    // behind. The query comes after the layer is gone.
    EXPECT_THAT(query("SELECT COD_MOTIVO FROM TMT"), test::Rows({{"01"}}));
    EXPECT_EQ(process.outcome(), Outcome::failed);
}

TEST_F(ProcedureFrameTest, AnUnattendedRunWorksWithoutAWindow) {
    kev.PROCESO_WEB = "RQWEB.EXE";
    // Without a window the prepare step is skipped and the button step runs unasked, so the work
    // of a procedure meant for such runs belongs in the button step.
    run(Sample::with({.prepare = [](Sample&) { ADD_FAILURE(); },
                      .button =
                          [](Sample& sample) {
                              shell::message(sample.ctx, "Hecho");
                              // Only the last text reaches the log; the first two are for a
                              // message box that nobody would see. The refusal also decides the
                              // outcome of the process.
                              shell::refuse(sample.ctx, "Falta", "Revise", ui::Icon::stop,
                                            "Falta dato");
                          }}));
    EXPECT_THAT(desktop.titles(), IsEmpty());
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_THAT(log(), ElementsAre("Hecho", "Falta dato"));
    EXPECT_EQ(process.outcome(), Outcome::refused);
}

TEST_F(ProcedureFrameTest, AWindowOpensWithTheValuesThatAnIdleOneLeft) {
    // The first window is left open and idle, so its entry has to be passed on without being
    // closed or saved.
    open(Sample::with({})).type("?GLO:E_H", "200");
    EXPECT_EQ(open(Sample::with({})).text("?GLO:E_H"), "200");
    EXPECT_EQ(desktop.windows(), 2);
}

// Two workers write to one table at the same time, each with its own glo, log and progress. Every
// row carries the worker's code both in its key and in MOTIVO, so a value leaking from one to the
// other would upset the counts or collide on a key.
TEST_F(ProcedureFrameTest, TwoProceduresRunAtOnceOnOneCompany) {
    constexpr int kRows = 40;
    // Holds each worker until the other has arrived, which makes the two loops overlap. They must
    // run on separate threads; one after the other, the first would wait for ever.
    std::latch both_running(2);
    const auto worker = [&](const std::string& code) {
        // The latch is shared by reference, but the code is copied, since worker's parameter is
        // gone by the time the step runs.
        return Sample::with({.opened = [&both_running, code](Sample& sample) {
            sample.glo.E_H = code;
            // Published before the latch, so both codes have been given out before either worker
            // reads its own glo.E_H in the loop.
            sample.ctx.publish();
            sample.log.begin("Proceso " + code);
            both_running.arrive_and_wait();
            shell::Progress progress(sample.ctx, kRows);
            for (int row = 0; row < kRows; ++row) {
                progress.step();
                shell::unit(sample.ctx, {}, [&] {
                    // One character per row after the code: row 0 of worker 1 gives 10 and row 39
                    // gives 1W, because '0' plus 39 is 'W'. The keys are thus distinct within a
                    // worker and between the two.
                    sample.tmt.COD_MOTIVO = sample.glo.E_H + static_cast<char>('0' + row);
                    sample.tmt.MOTIVO = sample.glo.E_H;
                    sample.tmt.add();
                });
            }
            sample.log.line("Fin");
            sample.log.show();
            sample.FINALIZAR_PROCESO();
        }});
    };
    open([&](Context& starter) {
        // start() has to return while its procedure is still running, or the second worker would
        // never be started and the latch never released.
        starter.start(worker("1"));
        starter.start(worker("2"));
    });
    EXPECT_THAT(query("SELECT MOTIVO, COUNT(1) FROM TMT GROUP BY MOTIVO ORDER BY MOTIVO"),
                Rows({{"1", kRows}, {"2", kRows}}));
    const Lines logs = launcher.opened();
    ASSERT_THAT(logs, SizeIs(2));
    // Each run must show a log file of its own, not one that the two have shared.
    EXPECT_NE(logs[0], logs[1]);
}

}  // namespace
}  // namespace rqau
