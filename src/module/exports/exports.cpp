// The exported form of every line of procedures.def. A string is a pointer and a length.
#include <cstddef>
#include <cstdint>

#include "module/exports/call.h"
#include "module/procedures.h"

using rqau::call_exported;
using rqau::Context;
using rqau::record_parameter;
using rqau::text_parameter;
using std::size_t;

// Each of these macros defines one exported function for one shape of parameters. The name is
// exported unmangled, so two lines cannot share it.
#define EXPORT_Plain(exported, function) \
    RQAU_EXPORT void exported() {        \
        call_exported(function);         \
    }

// The parameter is converted inside the lambda, so that an exception from the conversion is also
// held back by call_exported. Capturing by reference is enough, because the procedure runs before
// the call returns.
#define EXPORT_Record(exported, function)                                                   \
    RQAU_EXPORT void exported(const char* bytes, size_t size) {                             \
        call_exported([&](Context& ctx) { function(ctx, record_parameter(bytes, size)); }); \
    }

#define EXPORT_Text(exported, function)                                                  \
    RQAU_EXPORT void exported(const char* text, size_t size) {                           \
        call_exported([&](Context& ctx) { function(ctx, text_parameter(text, size)); }); \
    }

// Each text comes with its own length, and the four arguments keep this order for the host.
#define EXPORT_TwoTexts(exported, function)                                                 \
    RQAU_EXPORT void exported(const char* a, size_t a_size, const char* b, size_t b_size) { \
        call_exported([&](Context& ctx) {                                                   \
            function(ctx, text_parameter(a, a_size), text_parameter(b, b_size));            \
        });                                                                                 \
    }

// The result is an error flag, so a call that fails before it has one answers 1.
#define EXPORT_TwoTextsToByte(exported, function)                                         \
    RQAU_EXPORT std::uint8_t exported(const char* a, size_t a_size, const char* b,        \
                                      size_t b_size) {                                    \
        int result = 1;                                                                   \
        call_exported([&](Context& ctx) {                                                 \
            result = function(ctx, text_parameter(a, a_size), text_parameter(b, b_size)); \
        });                                                                               \
        return static_cast<std::uint8_t>(result);                                         \
    }

// The flags cross the boundary as bytes, and any value but 0 counts as true.
#define EXPORT_TextAndTwoFlags(exported, function)                                             \
    RQAU_EXPORT void exported(const char* text, size_t size, std::uint8_t a, std::uint8_t b) { \
        call_exported(                                                                         \
            [&](Context& ctx) { function(ctx, text_parameter(text, size), a != 0, b != 0); }); \
    }

// `kind` picks the macro above by its name: a line with the function Pau0301 in the scope rqau and
// the kind Text becomes EXPORT_Text(exported, ::rqau::Pau0301). A new kind needs its own EXPORT_
// macro.
#define PROCEDURE(exported, scope, function, kind) EXPORT_##kind(exported, ::scope::function)
// Lines marked UNATTENDED are exported like the others. Both names must be defined before the
// include, which expands them.
#define UNATTENDED PROCEDURE
#include "module/procedures.def"
