# Shared by the scripts of this folder: installs missing packages and builds.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# install_packages GROUP...: installs what is missing of those groups of packages.txt.
install_packages() {
    local group package missing=() sudo=()
    for group in "$@"; do
        while read -r package; do
            [[ $(dpkg-query -W -f '${Status}' "$package" 2>/dev/null) == *"ok installed" ]] ||
                missing+=("$package")
        done < <(awk -v group="[$group]" '/^\[/ { on = ($0 == group); next } on && /^[^#]/' \
            "$root/scripts/packages.txt")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || sudo=(sudo)
    echo "Installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -q >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -q -y --no-install-recommends "${missing[@]}" >&2
}

# build FOLDER 'TARGET...' [CMAKE OPTION...]: configures FOLDER if it is new, and builds in it.
build() {
    local folder=$root/$1 targets
    read -ra targets <<<"$2"
    shift 2
    [[ -f $folder/build.ninja ]] || cmake -S "$root" -B "$folder" -G Ninja "$@" >&2
    cmake --build "$folder" --target "${targets[@]}" --parallel "$(nproc)" >&2
}

# What scripts/test --sanitize and scripts/fuzz check. "undefined" alone leaves out the real that is
# too big for its integer.
memory_sanitizers=address,undefined,float-cast-overflow

# Sets up this shell for programs built with a sanitizer.
prepare_sanitizers() {
    # The programs that tests start have exit codes of their own, from 1 up: a report must not pass
    # for one of them.
    export ASAN_OPTIONS=exitcode=66:detect_leaks=1:detect_stack_use_after_return=1:handle_abort=1
    export LSAN_OPTIONS="suppressions='$root/scripts/foreign_leaks.txt':print_suppressions=0"
    export UBSAN_OPTIONS=exitcode=66:print_stacktrace=1
    export TSAN_OPTIONS=exitcode=66:halt_on_error=1:second_deadlock_stack=1
    # GTK's theme for Qt, which a screen test uses and a GNOME desktop gives every Qt program,
    # starts GTK's bridge to the accessibility bus, which never frees two strings of its start-up.
    # Their recorded stack ends at g_malloc, as that of anything GLib allocates does, for ours too
    # (foreign_leaks.txt), so the bridge is left out rather than suppressed.
    export NO_AT_BRIDGE=1
    # GCC 12's sanitizers crash or hang at start-up, now and then, where the kernel randomises
    # addresses by more than 28 bits. Some containers forbid turning that off.
    fixed_addresses=(setarch --addr-no-randomize)
    "${fixed_addresses[@]}" true 2>/dev/null || fixed_addresses=()
}
