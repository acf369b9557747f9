// LoadError: a screen or prefab that cannot be built. The message names the file,
// the object (as a path from its root) and, where known, the component and field.
#pragma once

#include <stdexcept>

namespace engine {

class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
