// Enciphers stored secrets, such as connection texts, with a key kept in a private file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace rqau::os {

class SecretBox {
public:
    enum class Missing { generate, fail };

    // Reads the key. A missing file is made, readable by this user alone, with a random key. Throws
    // os::Error when the file cannot be read or made or holds no key; it is never overwritten.
    explicit SecretBox(std::string_view key_file, Missing missing = Missing::generate);
    ~SecretBox();

    // Printable ASCII, different every time: 4/3 of the bytes of the text, and 54 more.
    std::string seal(std::string_view text) const;
    // Nothing when the text was not sealed with this key, or was altered since.
    std::optional<std::string> open(std::string_view sealed) const;

private:
    std::array<unsigned char, 32> key_{};
};

}  // namespace rqau::os
