// `rqau run`: one procedure, unattended, as the web-processes program runs it.
#include <fmt/core.h>

#include <algorithm>
#include <cerrno>

#include "host/commands.h"
#include "host/module_library.h"
#include "host/office.h"
#include "platform/os/file.h"
#include "platform/values/encoding.h"
#include "suite/error_manager.h"
#include "suite/procedure_entry.h"
#include "suite/run_log_file.h"
#include "suite/unattended_usage.h"

namespace rqau::host {
namespace {

const ProcedureEntry& unattended_entry(const Process& process, const std::string& name) {
    const ProcedureEntry* entry = process.find_procedure(name);
    if (entry && entry->usage) return *entry;
    throw BadCommand(fmt::format(
        "{} no es un procedimiento desatendido. «rqau run --help» los lista.", excerpt(name)));
}

// A line end after the record is the editor's, not the record's. No more than that is read.
std::string read_record(const std::string& path, std::size_t size) {
    const std::string_view line_end = "\r\n";
    std::string bytes;
    bool too_long = false;
    try {
        bytes = os::read_file(path, size + line_end.size());
    } catch (const os::Error& error) {
        if (error.code() != EFBIG) throw;
        too_long = true;
    }
    const std::string_view excess = std::string_view(bytes).substr(std::min(size, bytes.size()));
    if (too_long || (!excess.empty() && excess != "\n" && excess != line_end)) {
        throw Failure(fmt::format("{} tiene {} bytes, y el registro del procedimiento, {}.", path,
                                  os::file_size(path), size));
    }
    bytes.resize(bytes.size() - excess.size());
    return bytes;
}

// Presets the globals and gives the parameter. A record from a file goes byte for byte, unless a
// field is set over it.
std::string take_inputs(Context& ctx, const UnattendedUsage& usage, const RunOptions& options) {
    try {
        std::string whole;
        if (!options.record_file.empty()) {
            whole = read_record(options.record_file, static_cast<std::size_t>(usage.record.size()));
            usage.record.unpack(whole);
        }
        const std::string as_read = usage.record.pack();
        for (const std::string& setting : options.settings) {
            const std::size_t equals = setting.find('=');
            if (equals == std::string::npos) {
                throw Failure(
                    fmt::format("--set espera NOMBRE=VALOR, y recibió «{}»", excerpt(setting)));
            }
            usage.set(ctx, setting.substr(0, equals), setting.substr(equals + 1));
        }
        const std::string as_set = usage.record.pack();
        return !options.record_file.empty() && as_set == as_read ? whole : as_set;
    } catch (const Failure& failure) {
        throw BadCommand(failure.what());
    }
}

int tell_outcome(Context& ctx, const ProcedureEntry& entry) {
    const RunLogFile& log = ctx.RRU();
    for (const std::string& path : ctx.process().outputs()) {
        fmt::print("{}: {}\n", path == log.name() ? "Bitácora" : "Salida", path);
    }
    if (log.lost_lines() > 0) {
        fmt::print(stderr, "rqau: No se pudo escribir el archivo {}\n", log.name());
        return kFailed;
    }
    const Outcome outcome = ctx.process().outcome();
    if (outcome == Outcome::done) return kDone;
    fmt::print(stderr, "rqau: {} {}{}.\n", entry.name,
               outcome == Outcome::failed ? "terminó con errores" : "no se ejecutó",
               log.lines() > 0               ? "; la bitácora dice por qué"
               : outcome == Outcome::refused ? "; revise los datos y el acceso de su usuario"
                                             : "");
    return outcome == Outcome::failed ? kFailed : kRefused;
}

std::string kind_of(const PackedField& field) {
    if (field.variable.kind() == ValueRef::Kind::date) return "fecha aaaa-mm-dd";
    switch (field.kind) {
        case PackedField::Kind::text:
            return fmt::format("texto de {}", field.width);
        case PackedField::Kind::cstring:
            return fmt::format("texto de {}", field.width - 1);
        case PackedField::Kind::digits:
            return fmt::format("número de {}", field.width);
        case PackedField::Kind::real:
            return "número real";
        default:
            return "número entero";
    }
}

void describe(const ProcedureEntry& entry) {
    const UnattendedUsage usage = entry.usage();
    fmt::print("{}: {}\n", entry.name, usage.purpose);
    if (usage.record.size() > 0) {
        fmt::print("\nCampos del registro de {} bytes (posición, nombre, tipo):\n",
                   usage.record.size());
    }
    int position = 1;
    for (const PackedField& field : usage.record.fields()) {
        const auto note = std::ranges::find_if(usage.field_notes, [&](const auto& input) {
            return usage.record.find(input.name) == &field;
        });
        const std::string line =
            fmt::format("  {:>3}  {:<22} {:<17} {}", position, field.name, kind_of(field),
                        note == usage.field_notes.end() ? "" : note->meaning);
        if (field.variable) fmt::print("{}\n", clip(line));
        position += field.width;
    }
    if (!usage.globals.empty()) fmt::print("\nVariables globales:\n");
    for (const auto& global : usage.globals) {
        fmt::print("  {:<27} {}\n", global.name, global.meaning);
    }
}

}  // namespace

int run_procedure(Office& office, const RunOptions& options) {
    const KnownCompany company = office.company_in_use();
    refuse_network_folder(company);
    ui::NoDisplay no_display([](std::string_view text) { fmt::print(stderr, "{}\n", text); });
    Process process(office.setup_for(company, no_display));
    const ModuleLibrary module(process);
    const ProcedureEntry& entry = unattended_entry(process, options.procedure);

    Context ctx(process);
    if (!enter_company(ctx, company)) return kRefused;
    ctx.kev.PROCESO_WEB = kWebProcessesProgram;
    const std::string parameter = take_inputs(ctx, entry.usage(), options);

    run_guarded(ctx, [&](Context& own) { entry.call(own, parameter); });
    process.wait_for_all();
    return tell_outcome(ctx, entry);
}

int describe_procedures(Office& office, const std::string& procedure) {
    Process& process = office.ctx().process();
    const ModuleLibrary module(process);
    if (!procedure.empty()) {
        describe(unattended_entry(process, procedure));
        return kDone;
    }
    fmt::print("Procedimientos («rqau run PROCEDIMIENTO --help» dice qué recibe cada uno):\n");
    for (const ProcedureEntry& entry : process.procedures()) {
        if (entry.usage) fmt::print("  {:<27} {}\n", entry.name, entry.usage().purpose);
    }
    return kDone;
}

}  // namespace rqau::host
