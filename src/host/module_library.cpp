#include "host/module_library.h"

#include <dlfcn.h>
#include <fmt/core.h>

#include <filesystem>

#include "platform/values/failure.h"
#include "suite/process.h"

namespace rqau::host {
namespace {

void* load() {
    const auto programs = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const auto library = programs.parent_path() / "lib" / "librqau.so";
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw Failure(fmt::format("No se pudo cargar el módulo: {}", ::dlerror()));
    return handle;
}

}  // namespace

ModuleLibrary::ModuleLibrary(Process& process)
    : process_(process), handle_(load(), ::dlclose), kill_(entry<void()>("RQAU_KILL")) {
    // This host has no managers of its own to offer.
    entry<void(ErrorClass*, os::Settings*)>("RQAU_INIT")(nullptr, nullptr);
}

ModuleLibrary::~ModuleLibrary() {
    process_.wait_for_all();
    kill_();
}

void* ModuleLibrary::symbol(const char* name) const {
    void* address = ::dlsym(handle_.get(), name);
    if (!address) throw Failure(fmt::format("El módulo no exporta {}", name));
    return address;
}

}  // namespace rqau::host
