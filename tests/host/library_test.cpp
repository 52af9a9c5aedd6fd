// A small host of its own: loads librqau.so, starts it, stops it and unloads it.
#include <dlfcn.h>

#include "platform/os/settings.h"
#include "platform/ui/window.h"
#include "suite/error_manager.h"
#include "suite/substitution_flag.h"
#include "support/other_program.h"
#include "support/procedure_test.h"
#include "support/substitution_parameter.h"

namespace rqau {
namespace {

// The order counts: the tests compare this list element by element with what was started and with
// what was stopped, so stopping follows the same sequence as starting, not its reverse.
const std::vector<std::string> kLibraries = {"DAT55", "RQNOM", "RQCOMUN", "RQLQ",  "RQCO2",
                                             "RQGEN", "RQC03", "RQPL",    "WOLB0", "HVX",
                                             "KEV55", "PEN01", "WOLB2",   "RQFMT"};

// Each test loads the library afresh, in a member initialiser that runs before SetUp, and a test
// may unload it early because unload() can be repeated.
class LibraryTest : public test::ProcedureTest {
protected:
    // The load is checked here because a fatal assertion cannot be used in a member initialiser.
    // When it fails the test body is skipped, but TearDown still runs, so unload() has to accept a
    // null handle.
    void SetUp() override { ASSERT_NE(handle_, nullptr) << ::dlerror(); }
    void TearDown() override {
        // Unloading comes last: a context that called the library keeps it in memory until it
        // ends, so windows and threads have to be finished first.
        desktop.finish();
        process.wait_for_all();
        unload();
    }

    template <class Function>
    Function* exported(std::string_view name) {
        // dlsym needs a terminated name, which a string_view does not promise, hence the copy. A
        // missing symbol gives null, and the cast checks nothing: the caller must name the exact
        // signature.
        return reinterpret_cast<Function*>(::dlsym(handle_, std::string(name).c_str()));
    }
    void init(ErrorClass* errors, os::Settings* settings) {
        exported<void(ErrorClass*, os::Settings*)>("RQAU_INIT")(errors, settings);
    }
    void kill() { exported<void()>("RQAU_KILL")(); }
    void unload() {
        // The handle is cleared as it is closed, so the call from TearDown does nothing after a
        // test has unloaded by itself.
        if (handle_) ::dlclose(std::exchange(handle_, nullptr));
    }

    // Both are handed to the library by address. As fixture members they outlive TearDown, and so
    // the unloading.
    ErrorClass host_errors;
    os::Settings host_settings{home.file("HOST.INI")};

private:
    // RTLD_NOW makes an unresolved symbol fail here and not at some later call. RTLD_LOCAL keeps
    // the library's names out of the global scope, so the tests reach them through dlsym.
    void* handle_ = ::dlopen(RQAU_LIBRARY, RTLD_NOW | RTLD_LOCAL);
};

TEST_F(LibraryTest, StartsAndStopsTheLibrariesOnceAndInOneOrder) {
    init(&host_errors, nullptr);
    // A second start changes nothing: the siblings are not started again, the first call's error
    // manager stays, and the settings are still those of RQAU.INI, not the HOST.INI passed here.
    init(nullptr, &host_settings);
    EXPECT_EQ(siblings.started, kLibraries);
    EXPECT_THAT(siblings.managers, Each(testing::Pair(&host_errors, nullptr)));
    EXPECT_EQ(&process.GlobalErrors(), &host_errors);
    EXPECT_EQ(process.INIMgr().path(), home.file("RQAU.INI"));

    kill();
    // Stopping twice must still list each library once.
    kill();
    EXPECT_EQ(siblings.stopped, kLibraries);
}

TEST_F(LibraryTest, BindsEveryFileManagerToTheManagerInEffect) {
    init(nullptr, nullptr);
    // Fatal, because front() and back() below are undefined on an empty list.
    ASSERT_THAT(siblings.bound, SizeIs(451));
    EXPECT_EQ(siblings.bound.front().first + ' ' + siblings.bound.back().first, "PTLQ A_EMP");
    // With no manager from the host, the file managers are bound to the process's own, while the
    // sibling libraries receive the nulls just as they were passed.
    EXPECT_THAT(siblings.bound, Each(testing::Pair(testing::_, &process.GlobalErrors())));
    EXPECT_THAT(siblings.managers, Each(testing::Pair(nullptr, nullptr)));
}

TEST_F(LibraryTest, TheHostsErrorManagerIsToldWhichProcedureRuns) {
    struct Listener : ErrorClass {
        void SetProcedureName(Context& caller, std::string_view key) override {
            // The base class goes first, so that the status read on the next line already includes
            // this change.
            ErrorClass::SetProcedureName(caller, key);
            seen.push_back(join(caller.GlobalErrorStatus, " > "));
        }
        Lines seen;
    } errors;
    init(&errors, nullptr);
    desktop.start(exported<void()>("TNAU_BRWCNS")).press("?Insert:3").press("?Cancel").close();
    // The last entry, the empty status, is written as the browse ends, so the list is complete
    // only after this wait.
    process.wait_for_all();
    // The status works as a stack: Insert puts the form on top of the browse, Cancel takes it off,
    // and closing the browse leaves it empty.
    EXPECT_THAT(errors.seen,
                ElementsAre("tnau:brwCNS", "tnau:brwCNS > tnau:frmCNS", "tnau:brwCNS", ""));
}

TEST_F(LibraryTest, StaysInMemoryUntilTheContextsThatCalledItHaveEnded) {
    const auto in_memory = [] {
        // RTLD_NOLOAD finds the library only if it is already loaded, but a find adds a reference.
        // Without the dlclose below, the probe itself would keep the library in memory.
        void* handle = ::dlopen(RQAU_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
        return handle != nullptr && ::dlclose(handle) == 0;
    };
    init(nullptr, nullptr);
    // The browse leaves its table buffers in the caller's context, which starts another thread.
    open([&](Context& caller) {
        exported<void()>("TNAU_BRWCNS")();
        // Reached only once the browse has been closed. It gives up the fixture's reference, yet
        // the library must stay, since this context has called it.
        unload();
        EXPECT_TRUE(in_memory());
        caller.start([](Context& started) {
            ui::Window{"Sigue", ui::Label{""}}.run(started.desktop());
        });
    });
    EXPECT_EQ(desktop.close().title(), "Sigue");
    EXPECT_TRUE(in_memory());
    desktop.close();
    // A closed window does not mean an ended thread; the library may go only when the contexts are
    // over.
    process.wait_for_all();
    EXPECT_FALSE(in_memory());
}

TEST_F(LibraryTest, NeitherEntryWaitsForTheOther) {
    // Stopping works without a start before it, and the start that follows is a full one: it takes
    // the host's settings, which a second start would ignore.
    kill();
    EXPECT_EQ(siblings.stopped, kLibraries);
    init(nullptr, &host_settings);
    EXPECT_EQ(siblings.started, kLibraries);
    EXPECT_EQ(&process.INIMgr(), &host_settings);
}

TEST_F(LibraryTest, UnloadingLeavesMemoryAndTakesWhatItKeptInTheProcess) {
    init(&host_errors, &host_settings);
    // A marker of the test's own, which must be gone once the library has been stopped and
    // unloaded.
    process.state<std::vector<int>>().push_back(1);
    kill();
    unload();
    EXPECT_EQ(::dlopen(RQAU_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_THAT(process.state<std::vector<int>>(), IsEmpty());
    EXPECT_TRUE(process.procedures().empty());
    EXPECT_NE(&process.GlobalErrors(), &host_errors);
    EXPECT_NE(&process.INIMgr(), &host_settings);
}

TEST_F(LibraryTest, ExportsEachProcedureByItsUpperCaseNameAndNothingElse) {
    init(nullptr, nullptr);
    Lines expected{"RQAU_INIT", "RQAU_KILL"};
    for (const ProcedureEntry& entry : process.procedures()) {
        // For example, "tnau:brwCNS" is exported as "TNAU_BRWCNS".
        expected.push_back(replace_all(upper(entry.name), ":", "_"));
        // Comparing addresses shows that the lower-case name leads to this very entry, so two
        // names that differ only in case would fail.
        EXPECT_EQ(process.find_procedure(lower(entry.name)), &entry) << entry.name;
    }
    const std::string symbols =
        test::output_of(std::string("nm -D --defined-only --format=just-symbols ") + RQAU_LIBRARY);
    Lines found = split(symbols, '\n');
    // The output ends in a line break, which leaves an empty last piece.
    found.pop_back();
    // The match is exact both ways, so a symbol exported by accident fails as much as a missing
    // one.
    EXPECT_THAT(found, testing::UnorderedElementsAreArray(expected));
}

// Written out, since the suite's other modules call these whatever our own table lists.
TEST_F(LibraryTest, ExportsEveryProcedureThatTheSuiteCalls) {
    const Lines names = split(
        "OCHGCODI PAU0603 PAU0605 TNAU_WINDEPEMP OCMBNMN OCMBNMN_N PAU090 PAU091 OPRIMLIQ PAU0801 "
        "PAU0802 RQAU_WINDUPDNH PAU110 OCOPIAGR RQAU_WINSUSTPTR RQAU_MUEVEREGISTRO "
        "RQAU_WINTABSUST RQAU_GRBTABSUST RQAU_CREAREMPS RQAU_WINCOMPSUST RQAU_WINSUSTPTRTRC "
        "RQAU_FRMQCLA RQAU_FRMEQCL PAU0301 OAUMESAL OAUMESAL1 PAU0302 OIMPTXT PAU030A OAUM_OFI "
        "PAU030D OAUMRELS TNAU_WINAUCAT OAUM_CAT PAU010 OCALPROM PAU011 PAU020 TNAU_FRMPRF "
        "TNAU_FRMPRFS RQAU_WININGGRAV RQAU_RPTINGGRAV PAU104 TNAU_BRWACUEMP TNAU_FRMACUEMP "
        "TNAU_WINACUNOM TNAU_CPTGLO PAU220 TNAU_BRWCNS TNAU_FRMCNS TNAU_CRRMLQBCO TNAU_SLCCPR "
        "RQAU_WINCIERRECPV RQAU_SLCCNV_CPV TNAU_DEPACU RQAU_WINCHGMLQ RQAU_FRMQCL_M "
        "RQAU_WINRETMAS RQAU_WINMATESEMAS RQAU_WINGENDNOM RQAU_RECONSTGENTIEXT RQAU_RPTGENTIEX "
        "RQAU_RPTESTRATGENTIEX RQAU_BRWRQWEB RQAU_FRMWEB RQAU_WINRCONTRATOS RQAU_VERIFICAIDENTITY "
        "RQAU_PROBO_FCOMERCILA",
        ' ');
    // A space lost at the end of a literal would join two names into one; the count shows it.
    ASSERT_THAT(names, SizeIs(68));
    // The entries are looked up but not called, so void() serves even for those that take
    // parameters.
    for (const std::string& name : names) EXPECT_NE(exported<void()>(name), nullptr) << name;
}

TEST_F(LibraryTest, TheMenuOpensOnAThreadOfTheHostThatHasNoContext) {
    init(nullptr, nullptr);
    auto* const menu = exported<void()>("RQAUM_TREEAPP");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(desktop.start(menu).title(), "Procesos Auxiliares");
    desktop.close();
    EXPECT_EQ(published_kev().PROCESO, "Rqaum:TreeApp");
}

TEST_F(LibraryTest, ACallerFromOutsideRunsASubstitutionStageByStage) {
    using Text = void(const char*, std::size_t);
    using TwoTexts = void(const char*, std::size_t, const char*, std::size_t);
    init(nullptr, nullptr);
    test::OtherCompany& other = add_company("02", "Destino");
    const std::string destination = other.database.owner();
    const Date first = Date::from(2025, 3, 1);
    for (const char* code : {"100", "200", "300"}) company.hire(code).has("ESE");
    company.add("PSS", {{"NOV_INGRESO", "ING"}, {"NOV_RETIRO", "RET"}});
    company.add("CAT", {{"TIPO", "I"}, {"F_INI", first}, {"F_FIN", first + 29}});
    const auto call = [&](std::string_view entry, const std::string& parameter) {
        desktop.start([&] { exported<Text>(entry)(parameter.data(), parameter.size()); }).settle();
    };
    // The dates meet without a gap: the last day at the source is first + 9, 10 March, and the
    // first at the destination is first + 10, 11 March.
    const auto stage = [&](std::string_view entry, const std::string& from, const std::string& to) {
        call(entry, test::substitution_parameter(from, to, database.owner(), destination,
                                                 first + 10, first + 9));
    };

    // A run that cannot write leaves the table list, the destination and employee 100.
    other.database.fail_statement("BEGIN");
    open("Rqau:WinSustPtr").type("?LOC:CIAHASTA", "02").type("?GLO:E_D", "100").press("?Button4");
    EXPECT_EQ(SubstitutionErrorFlag(process), 1);
    // Cleared by hand, so that the 0 expected below tells about the next call and not about the
    // failed run.
    set_substitution_error_flag(process, 0);
    desktop.start([&] { exported<TwoTexts>("RQAU_GRBTABSUST")("100", 3, "100  ", 5); }).settle();
    EXPECT_EQ(SubstitutionErrorFlag(process), 0);
    EXPECT_THAT(other.query("SELECT EMPLEADO FROM EMP"), Rows({{"100"}}));

    using Reader = std::uint8_t(const char*, std::size_t, const char*, std::size_t);
    auto* const read = exported<Reader>("RQAU_MUEVEREGISTRO");
    desktop.start([&] { EXPECT_EQ(read("empresa-02", 10, "200  ", 5), 0); }).settle();
    stage("RQAU_WINTABSUST", "100", "300");
    // Employee 300 is not at the destination yet; the next stage brings that one over.
    EXPECT_THAT(other.query("SELECT EMPLEADO FROM EMP"), Rows({{"100"}, {"200"}}));
    EXPECT_EQ(count("EMP WHERE ESTADO = 'R'"), 2);

    stage("RQAU_WINCOMPSUST", "300", "300");
    // With DISTINCT over the unfiltered product of both tables, a single row means that no
    // employee and no novelty differs. The 10 days are 1 to 10 March, both counted.
    EXPECT_THAT(query("SELECT DISTINCT ESTADO, F_RETIRO, DIAS FROM EMP, NVS"),
                Rows({{"R", first + 9, 10}}));
    call("RQAU_CREAREMPS", destination);
    EXPECT_THAT(
        other.query("SELECT F_SUSTITUCION, DELACIA, ALACIA FROM EMSP WHERE EMPLEADO = '300'"),
        Rows({{first + 10, "01", "02"}}));
    call("RQAU_CREAREMPS", destination);  // it is there already
    EXPECT_EQ(SubstitutionErrorFlag(process), 1);
}

}  // namespace
}  // namespace rqau
