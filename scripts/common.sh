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

# build FOLDER TARGET [CMAKE OPTION...]: configures FOLDER if it is new, and builds TARGET in it.
build() {
    local folder=$root/$1 target=$2
    shift 2
    [[ -f $folder/build.ninja ]] || cmake -S "$root" -B "$folder" -G Ninja "$@" >&2
    cmake --build "$folder" --target "$target" --parallel "$(nproc)" >&2
}
