// The parameter records of the unattended procedures, and the substitution's VEC.
#include <gtest/gtest.h>

#include "fuzz/targets/small_company.h"
#include "fuzz/targets/targets.h"
#include "module/procedures.h"
#include "module/substitution/carriers.h"
#include "platform/values/failure.h"
#include "suite/unattended_usage.h"

namespace rqau::fuzz {
namespace {

// What a sound record holds, in whichever of these fields it has.
constexpr std::pair<const char*, const char*> kSoundFields[] = {{"AUMENTO", "10"},
                                                                {"TP_AUMENTO", "P"},
                                                                {"ANTIGUEDAD", "Normal"},
                                                                {"TIP_AUMENTO", "Normal"},
                                                                {"COD_MOTIVO", "01"},
                                                                {"F_D", "2025-03-07"},
                                                                {"F_ID", "2025-01-01"},
                                                                {"F_FD", "2025-03-31"},
                                                                {"E_D", "100"},
                                                                {"E_H", "200"},
                                                                {"AGRUPA", "PROM"},
                                                                {"DENOMINA", "2.5"},
                                                                {"INDIVI", "C"},
                                                                {"TIPO_NOM", "01"},
                                                                {"CLASE_NOM", "01"},
                                                                {"ANO", "2025"},
                                                                {"MES", "01"},
                                                                {"PRD", "01"},
                                                                {"ANO_H", "2025"},
                                                                {"MES_H", "03"},
                                                                {"PRD_H", "02"},
                                                                {"DESDE", "1"},
                                                                {"HASTA", "2"},
                                                                {"OFI_D", "A"},
                                                                {"OFI_H", "Z"}};

// The order matters: seeds() writes a position in this list as the first byte of a seed, and
// take_procedure() chooses from the same list. The pointers lead into procedure_table(), whose
// entries must outlive them.
std::vector<const ProcedureEntry*> procedures_with_a_record() {
    std::vector<const ProcedureEntry*> found;
    for (const ProcedureEntry& entry : procedure_table()) {
        // An entry may have no usage function, so that is tested before the call.
        if (entry.usage && entry.usage().record.size() > 0) found.push_back(&entry);
    }
    return found;
}

const ProcedureEntry& take_procedure(std::string_view& bytes) {
    // Built on the first input and kept for the rest of the process.
    static const auto kProcedures = procedures_with_a_record();
    return *take_choice(bytes, kProcedures);
}

// Unpacks the input as the substitution's parameters and as the chosen procedure's record, then
// sets one field from the same bytes. A Failure from the record counts as a proper refusal; one
// from the substitution's unpacking is not caught here.
void read(std::string_view bytes) {
    // Held in a local because the record below is a reference into it.
    const UnattendedUsage usage = take_procedure(bytes).usage();
    const PackedRecord& record = usage.record;
    substitution::Parameters::unpack(bytes);
    try {
        record.unpack(bytes);
        EXPECT_EQ(std::ssize(record.pack()), record.size());
    } catch (const Failure&) {
    }

    // As `rqau run --set` does: a value that is taken can be packed.
    record.unpack({});
    // The bytes serve a second time: they choose the field, and what the choice leaves of them is
    // the value to set.
    const PackedField& field = take_choice(bytes, record.fields());
    try {
        record.set(field.name, bytes);
    } catch (const Failure&) {
        return;
    }
    // Kept outside the try block, so that a Failure from packing a value that set() took escapes
    // instead of passing for a refusal.
    EXPECT_EQ(std::ssize(record.pack()), record.size());
}

// Makes a company for every input, so that what one run changes in it is not carried into the
// next. The file to import stays the same; only the procedure and its record vary.
void run(std::string_view bytes) {
    const ProcedureEntry& procedure = take_procedure(bytes);
    SmallCompany::make()->run_with_file(procedure.name, bytes, increase_lines().front());
}

// A seed is one byte for the procedure's position, then its packed record: position 2 gives the
// byte 2 and the record after it. Positions must therefore fit in one byte.
Seeds seeds() {
    Seeds seeds;
    const auto procedures = procedures_with_a_record();
    for (std::size_t i = 0; i < procedures.size(); ++i) {
        const UnattendedUsage usage = procedures[i]->usage();
        // Packs the record as it stands at the call, so each call keeps the fields set up to then.
        const auto keep = [&] { seeds.push_back(static_cast<char>(i) + usage.record.pack()); };
        for (const auto& [name, text] : kSoundFields) {
            // The table serves all the records, so a field that this one lacks is passed over.
            if (usage.record.find(name)) usage.record.set(name, text);
        }
        keep();
        // A record with this field gives six seeds, the sound one and five more that differ only
        // in it; any other record gives one.
        if (!usage.record.find("ANTIGUEDAD")) continue;
        for (const char* type : {"Antiguedad", "Salario", "Rango", "Cumpleaños", "Mixta"}) {
            usage.record.set("ANTIGUEDAD", type);
            keep();
        }
    }
    return seeds;
}

}  // namespace

const Target kRecords{"records", read, seeds};
// Can share the seeds of the records target because both readers begin with take_procedure().
const Target kUnattendedRuns{"unattended_runs", run, seeds};

}  // namespace rqau::fuzz
