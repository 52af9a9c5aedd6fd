// librqau.so while it is in use: loaded and initialised, then shut down and unloaded.
#pragma once

#include <memory>

namespace rqau {
class Process;
}

namespace rqau::host {

class ModuleLibrary {
public:
    // Loads the library from the lib folder beside the program's own; throws Failure if it cannot.
    explicit ModuleLibrary(Process& process);
    // Waits for the last procedure to end before it calls RQAU:KILL.
    ~ModuleLibrary();

    // An exported entry; throws Failure when there is none of that name.
    template <class Function>
    Function* entry(const char* name) const {
        return reinterpret_cast<Function*>(symbol(name));
    }

private:
    void* symbol(const char* name) const;

    Process& process_;
    std::unique_ptr<void, int (*)(void*)> handle_;
    void (*kill_)();
};

}  // namespace rqau::host
