// Opaque references to the plugin's objects, as the bridge keeps them in its table.
#pragma once

#include <memory>
#include <variant>

namespace lexidice::plugin {

class Database; // defined inside the plugin; callers only hold and pass it back
class Cursor;

using DbHandle = std::shared_ptr<Database>;
using CursorHandle = std::shared_ptr<Cursor>;

/// A database, a cursor, or nothing (the answer to a close or a statement).
using Handle = std::variant<std::monostate, DbHandle, CursorHandle>;

} // namespace lexidice::plugin
