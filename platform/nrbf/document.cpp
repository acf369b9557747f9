/*
 * Builds and queries the index-based object graph: each add appends to a vector and returns the
 * new position, so indices stay valid as the vectors grow, whereas a C++ reference obtained from
 * at() may dangle after a later add.
 */
#include "nrbf/document.h"

#include <stdexcept>

namespace nrbf {

std::optional<std::size_t> ClassLayout::find(std::string_view member) const {
    // A linear search in which the first of two equal names wins; the index also selects the value
    // in a ClassObject's members.
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) {
            return i;
        }
    }
    return std::nullopt;
}

LibraryRef Document::addLibrary(std::string name) {
    libraries.push_back(std::move(name));
    return static_cast<LibraryRef>(libraries.size() - 1);
}

LayoutRef Document::addLayout(ClassLayout layout) {
    layouts.push_back(std::move(layout));
    return static_cast<LayoutRef>(layouts.size() - 1);
}

namespace {

template <class T> ObjectRef append(std::vector<Object>& objects, T&& body) {
    // Only the body is set; streamId and offset keep their zero defaults. The first object added
    // gets index 0.
    objects.push_back(Object{std::forward<T>(body)});
    return ObjectRef{static_cast<std::uint32_t>(objects.size() - 1)};
}

} // namespace

ObjectRef Document::add(StringObject object) {
    return append(objects, std::move(object));
}
ObjectRef Document::add(ClassObject object) {
    return append(objects, std::move(object));
}
ObjectRef Document::add(ArrayObject object) {
    return append(objects, std::move(object));
}

const Object& Document::at(ObjectRef ref) const {
    // A bad index throws here, while Document::get answers it with nullptr.
    if (ref.index >= objects.size()) {
        throw std::out_of_range("nrbf: object index out of range");
    }
    return objects[ref.index];
}

std::size_t elementCount(const ArrayObject& array) {
    return std::visit(
        [](const auto& elements) {
            using E = std::decay_t<decltype(elements)>;
            if constexpr (std::is_same_v<E, PrimitiveColumn>) {
                return columnSize(elements);
            } else if constexpr (std::is_same_v<E, StructColumn>) {
                // The columns share one length, so the first gives the count; without members
                // there is no column to measure and the result is 0.
                return elements.members.empty() ? std::size_t{0} : columnSize(elements.members[0]);
            } else {
                return elements.size();
            }
        },
        array.elements);
}

} // namespace nrbf
