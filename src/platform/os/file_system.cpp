#include "platform/os/file_system.h"

#include <fmt/core.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace rqau::os {
namespace {

constexpr unsigned long kFuse = 0x65735546;

// statfs's f_type of the file systems that reach another machine. 9p (a virtual machine's or
// Windows' own disks), virtiofs and vboxsf serve folders of the user's own machine and pass.
constexpr std::pair<unsigned long, std::string_view> kNetworkMagics[] = {
    {0x6969, "NFS"},      {0x517B, "SMB"},     {0xFF534D42, "CIFS"},
    {0xFE534D42, "SMB2"}, {0x5346414F, "AFS"}, {0x6B414653, "AFS"},
    {0x73757245, "Coda"}, {0x564C, "NCP"},     {0x00C36400, "Ceph"},
};

// The FUSE file systems that reach another machine, by the subtype that the mount table gives.
// gvfsd-fuse is the desktop's door to the shared folders that its file manager opens (SMB, SFTP,
// WebDAV); what else it serves, a telephone or an archive, is no place for a company either.
constexpr std::string_view kNetworkFuse[] = {"sshfs",  "smbnetfs",  "curlftpfs", "s3fs",
                                             "rclone", "glusterfs", "ceph-fuse", "gvfsd-fuse"};

// The FUSE subtype of the mount that holds the path, found by its device.
std::string fuse_subtype(const std::string& examined) {
    struct stat file {};
    if (::stat(examined.c_str(), &file) != 0) throw Error("examinar", examined, errno);
    const std::string device = fmt::format("{}:{}", major(file.st_dev), minor(file.st_dev));
    const char* const table = "/proc/self/mountinfo";
    std::ifstream mounts(table);
    if (!mounts) throw Error("leer", table, errno != 0 ? errno : EIO);
    std::string subtype = fuse_subtype_in(mounts, device);
    if (subtype.empty() && mounts.bad()) throw Error("leer", table, EIO);
    return subtype;
}

FileSystemType type_of(const std::string& examined, const struct statfs& system) {
    if (file_system_seam != nullptr) {
        if (std::optional<FileSystemType> given = file_system_seam(examined)) return *given;
    }
    FileSystemType type{.magic = static_cast<unsigned long>(system.f_type)};
    if (type.magic == kFuse) type.subtype = fuse_subtype(examined);
    return type;
}

}  // namespace

std::string fuse_subtype_in(std::istream& mount_table, std::string_view device) {
    // "36 35 98:0 /root /mnt opts [optional fields] - fstype source super-opts", in which a blank
    // within a name is written \040.
    for (std::string line; std::getline(mount_table, line);) {
        std::vector<std::string_view> fields;
        for (std::size_t at = 0; at <= line.size();) {
            const std::size_t end = std::min(line.find(' ', at), line.size());
            fields.emplace_back(std::string_view(line).substr(at, end - at));
            at = end + 1;
        }
        if (fields.size() < 7 || fields[2] != device) continue;
        for (std::size_t i = 6; i + 1 < fields.size(); ++i) {
            if (fields[i] != "-") continue;
            const std::string_view type = fields[i + 1];
            return type.starts_with("fuse.") ? std::string(type.substr(5)) : std::string();
        }
    }
    return {};
}

std::optional<std::string> network_file_system_of(std::string_view path) {
    std::filesystem::path examined(path.empty() ? "." : path);
    struct statfs system {};
    while (::statfs(examined.c_str(), &system) != 0) {
        const int code = errno;
        const bool absent = code == ENOENT || code == ENOTDIR;
        if (!absent || examined == examined.root_path() || examined == ".") {
            throw Error("examinar", examined.string(), code);
        }
        examined = examined.has_parent_path() ? examined.parent_path() : ".";
    }
    const FileSystemType type = type_of(examined.string(), system);
    for (const auto& [magic, name] : kNetworkMagics) {
        if (type.magic == magic) return std::string(name);
    }
    for (std::string_view name : kNetworkFuse) {
        if (type.magic == kFuse && type.subtype == name) return std::string(name);
    }
    return std::nullopt;
}

OnNetwork::OnNetwork(std::string path, std::string kind)
    : Error("abrir", std::move(path), EREMOTE,
            fmt::format(
                "está en una carpeta de red ({}).\n"
                "Un archivo de empresa solo sirve a los procesos de una máquina: si se abre desde "
                "varias, sus bloqueos no valen y la empresa se puede dañar.\n"
                "Para trabajar en una sola máquina, guarde la empresa en un disco local; si su "
                "carpeta personal está en la red, indique otra con --home CARPETA.\n"
                "Para trabajar desde varias máquinas, lleve la empresa a un servidor de base de "
                "datos y regístrela con «rqau company add CODIGO NOMBRE \"DSN=…\"».",
                kind)),
      kind_(std::move(kind)) {}

void refuse_network_file_system(std::string_view path) {
    if (std::optional<std::string> kind = network_file_system_of(path)) {
        throw OnNetwork(std::string(path), std::move(*kind));
    }
}

}  // namespace rqau::os
