// The one way to fail: whatever stops a piece of work and must be reported derives from Failure.
#pragma once

#include <stdexcept>

namespace rqau {

// what() is shown to the user, so it is in Spanish and holds no secret.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace rqau
