// ResourceError: a resource that is missing or cannot be read, thrown by the
// require* lookups of Resources. The message names the resource and the roots searched.
#pragma once

#include <stdexcept>

namespace engine {

class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
