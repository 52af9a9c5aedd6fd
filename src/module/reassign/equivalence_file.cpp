#include "module/reassign/equivalence_file.h"

#include <set>

#include "module/shell/messages.h"
#include "module/shell/progress.h"
#include "platform/os/file.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/process.h"

namespace rqau::reassign {
namespace {

constexpr int kCodeWidth = 20;
constexpr int kUsualLineBytes = 33;  // only for the bar

struct Pairs {
    std::map<std::string, std::string> by_old_code;
    bool repeats_a_code = false;
};

// What lies beyond the two codes is not read.
Pairs read_pairs(Context& ctx, const std::string& path) {
    os::LineReader file(path, 2 * kCodeWidth);
    shell::Progress progress(ctx, os::file_size(path) / kUsualLineBytes);
    Pairs pairs;
    std::set<std::string> new_codes;
    for (std::string line; file.next(line);) {
        progress.advance();
        const std::string_view old_code = clip(sub(line, 1, kCodeWidth));
        const std::string_view new_code = clip(sub(line, kCodeWidth + 1, kCodeWidth));
        pairs.repeats_a_code |= !pairs.by_old_code.emplace(old_code, new_code).second;
        pairs.repeats_a_code |= !new_codes.emplace(new_code).second;
    }
    return pairs;
}

}  // namespace

bool Equivalences::CargaArchivoEquivalencias(Context& ctx, std::string_view path) {
    new_codes_.clear();
    Pairs pairs;
    try {
        pairs = read_pairs(ctx, ctx.process().in_home(path));
    } catch (const os::NotAFile& error) {
        shell::refuse(ctx, error.what(), "Revise");
    } catch (const os::Error&) {
        shell::refuse(ctx, words("Archivo no encontrado ", clip(path)), "Revise");
    }
    if (pairs.repeats_a_code) {
        shell::refuse(ctx, "Revise Archivo existen Codigos Duplicados ", "Proceso NO Realizado");
    } else {
        // Of codes that differ only in case, the first in order is the one kept.
        for (const auto& [old_code, new_code] : pairs.by_old_code) {
            new_codes_.emplace(upper(old_code), new_code);
        }
    }
    ctx.glo.TREG = 0;
    shell::redraw(ctx);
    return !new_codes_.empty();
}

std::optional<std::string> Equivalences::BuscaEquivalencia(std::string_view code) const {
    const auto pair = new_codes_.find(upper(clip(code)));
    if (pair == new_codes_.end()) return std::nullopt;
    return pair->second;
}

}  // namespace rqau::reassign
