/*
 * Seals texts with libsodium's secret-key box and gives them as base 64. The constructor guards
 * the key file, starts the library, makes a key if it may and there is none, and then reads the
 * key back from disk, so a process that lost the race to make it uses the winner's. seal() puts a
 * fresh nonce before the cipher text, and open() takes it from there.
 */
#include "platform/os/secret_box.h"

#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/os/company_files.h"
#include "platform/os/file.h"

namespace rqau::os {
namespace {

constexpr int kBase64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
constexpr std::size_t kNonce = crypto_secretbox_NONCEBYTES;
// 24 bytes of nonce and 16 of authentication code: 40 in all, which are 54 characters in base 64.
constexpr std::size_t kOverhead = kNonce + crypto_secretbox_MACBYTES;
constexpr std::string_view kReadKey = "leer la llave";
// A key is 43 characters; an editor may add a line end, or a few blanks.
constexpr std::size_t kLongestKeyFile = 1024;

unsigned char* bytes_of(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

const unsigned char* bytes_of(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

std::string to_base64(std::string_view bytes) {
    std::string text(sodium_base64_encoded_len(bytes.size(), kBase64), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes_of(bytes), bytes.size(), kBase64);
    // The encoded length counts the closing NUL that sodium writes, which is no part of the text.
    text.pop_back();
    return text;
}

// Empty when the text is not base 64.
std::string from_base64(std::string_view text) {
    std::string bytes(text.size(), '\0');
    std::size_t size = 0;
    // With no end pointer given, sodium fails on a stray character instead of stopping there, so
    // half a text is not taken for a whole one. The ignored characters let the key file's line end
    // pass.
    const int failed = sodium_base642bin(bytes_of(bytes), bytes.size(), text.data(), text.size(),
                                         " \r\n", &size, nullptr, kBase64);
    bytes.resize(failed ? 0 : size);
    return bytes;
}

// The key gets its name only once it is whole, and by a link, which cannot replace the key of a
// process that came first.
void generate_key(const std::string& path) {
    std::string key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(bytes_of(key));
    // In the key's own folder, as a hard link cannot cross file systems.
    const std::string draft = create_temporary_file({}, folder_of(path));
    try {
        FileWriter file(draft, FileWriter::Mode::append);
        file.write(to_base64(key) + '\n');
        file.sync();
        const int code = ::link(draft.c_str(), path.c_str()) == 0 ? 0 : errno;
        // EEXIST means that another process made its key first: this one is dropped, and the
        // constructor reads the other.
        if (code != 0 && code != EEXIST) throw Error("crear la llave", path, code);
        if (code == 0) {
            const OwnFileWriting own(path);
            FileWriter(path, FileWriter::Mode::append).sync();
        }
    } catch (const Error&) {
        ::unlink(draft.c_str());
        throw;
    }
    ::unlink(draft.c_str());
}

}  // namespace

SecretBox::SecretBox(std::string_view key_file, Missing missing) {
    // The header writes the size as 32, which spares it sodium.h; this holds the two together.
    static_assert(sizeof key_ == crypto_secretbox_KEYBYTES);
    const std::string path = native_path(key_file);
    guard_own_file(path, /*hidden=*/true);
    if (sodium_init() < 0) throw Error(kReadKey, path, ENOSYS, "el cifrado no está disponible");
    if (missing == Missing::generate && !file_exists(path)) generate_key(path);
    std::string key;
    try {
        const OwnFileReading own(path);
        key = from_base64(read_file(path, kLongestKeyFile));
    } catch (const Error& error) {
        // A file that is too long goes on with an empty key, so the size test below reports it as
        // holding none.
        if (error.code() != EFBIG) throw;
    }
    if (key.size() != key_.size()) {
        throw Error(kReadKey, path, EINVAL, "el archivo no contiene una llave");
    }
    std::ranges::copy(key, key_.begin());
}

SecretBox::~SecretBox() {
    // A plain fill could be optimised away, as the array is not read again.
    sodium_memzero(key_.data(), key_.size());
}

std::string SecretBox::seal(std::string_view text) const {
    std::string box(kOverhead + text.size(), '\0');
    unsigned char* nonce = bytes_of(box);
    randombytes_buf(nonce, kNonce);
    // A text of 5 bytes makes a box of 45: the nonce in bytes 0 to 23, the code in 24 to 39, the
    // cipher text in 40 to 44. In base 64 that is 60 characters.
    crypto_secretbox_easy(nonce + kNonce, bytes_of(text), text.size(), nonce, key_.data());
    return to_base64(box);
}

std::optional<std::string> SecretBox::open(std::string_view sealed) const {
    std::string box = from_base64(sealed);
    // Keeps the subtractions below from wrapping. A box of exactly 40 bytes can be a sealed empty
    // text.
    if (box.size() < kOverhead) return std::nullopt;
    std::string text(box.size() - kOverhead, '\0');
    const unsigned char* nonce = bytes_of(box);
    const int forged = crypto_secretbox_open_easy(bytes_of(text), nonce + kNonce,
                                                  box.size() - kNonce, nonce, key_.data());
    return forged ? std::nullopt : std::optional(std::move(text));
}

}  // namespace rqau::os
