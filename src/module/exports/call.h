// How a call from outside the library reaches a procedure.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#define RQAU_EXPORT extern "C" __attribute__((visibility("default")))

namespace rqau {

class Context;
class Process;

// The Process that the host made before it called. Without one nothing can run or even be
// reported, so the program stops with a line on standard error.
Process& host_process();

// Runs `procedure` on the calling thread's context, or on one made for the call when the thread has
// none. No exception leaves it. Unloading the library waits for that context to end.
void call_exported(const std::function<void(Context&)>& procedure);

// A string parameter that is a packed record: its bytes, NULs included.
std::string record_parameter(const char* bytes, std::size_t length);

// A string parameter that is text: Windows-1252, padded with blanks.
std::string text_parameter(const char* bytes, std::size_t length);

}  // namespace rqau
