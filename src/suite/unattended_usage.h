// What an unattended procedure takes from its caller, so that `rqau run` can list it, check it and
// build the parameter record from fields given by name.
//
//     UnattendedUsage Pau0302_usage() {
//         return UnattendedUsage::of<Parameters>("Aumento salarial de un archivo de texto",
//                                                {{"GLO:INPUT", "archivo que se importa"}});
//     }
//
// where Parameters is the struct into which the procedure unpacks its record, and has a member
// `PackedRecord record()`.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/values/packed.h"

namespace rqau {

class Context;

// All texts are for the user, in Spanish.
struct UnattendedUsage {
    struct Input {
        std::string name;  // "GLO:FILTRADO" or, for a field of the record, "IN:TIPO"
        std::string meaning;
    };

    std::string purpose;
    std::vector<Input> globals;       // those that the caller may preset
    std::vector<Input> field_notes;   // what a field's name and kind do not tell
    PackedRecord record;              // without fields when the procedure takes no parameter
    std::shared_ptr<void> variables;  // keeps alive what `record` refers to

    // Sets a field of the record, or one of the listed globals in `ctx`, from text as a person
    // writes it. Throws Failure for any other name, and for a value that does not fit.
    void set(Context& ctx, std::string_view name, std::string_view text) const;

    template <class Parameters>
    static UnattendedUsage of(std::string purpose, std::vector<Input> globals = {},
                              std::vector<Input> field_notes = {}) {
        const auto parameters = std::shared_ptr<Parameters>(new Parameters());
        return {std::move(purpose), std::move(globals), std::move(field_notes),
                parameters->record(), parameters};
    }
};

}  // namespace rqau
