// MdArray: a small rectangular array of fixed rank, elements in row-major order (the last index
// changes fastest), the order the match-state stream writes them in. Indexing is checked and
// throws std::out_of_range, as the match code expects of an array index error. A "null" array is
// std::optional<MdArray<…>> without a value.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace lexidice {

template <class T, std::size_t Rank> class MdArray {
    static_assert(Rank >= 1);

public:
    using Extents = std::array<std::size_t, Rank>;
    using reference = typename std::vector<T>::reference;
    using const_reference = typename std::vector<T>::const_reference;

    MdArray() = default;

    /// An array of the given extents, every element `fill`.
    explicit MdArray(const Extents& extents, const T& fill = T{})
        : extents_(extents), values_(count(extents), fill) {}

    /// An array of the given extents holding `values` in row-major order; throws
    /// std::invalid_argument when their number does not match.
    MdArray(const Extents& extents, std::vector<T> values)
        : extents_(extents), values_(std::move(values)) {
        if (values_.size() != count(extents_)) {
            throw std::invalid_argument("MdArray: element count does not match the extents");
        }
    }

    template <class... I> reference operator()(I... index) { return values_[offset(index...)]; }
    template <class... I> const_reference operator()(I... index) const {
        return values_[offset(index...)];
    }

    std::size_t extent(std::size_t dimension) const { return extents_.at(dimension); }
    const Extents& extents() const { return extents_; }
    std::size_t size() const { return values_.size(); }

    /// The elements in row-major order.
    const std::vector<T>& values() const { return values_; }

    friend bool operator==(const MdArray&, const MdArray&) = default;

private:
    static std::size_t count(const Extents& extents) {
        std::size_t n = 1;
        for (const std::size_t e : extents) {
            n *= e;
        }
        return n;
    }

    template <class... I> std::size_t offset(I... index) const {
        static_assert(sizeof...(I) == Rank, "one index per dimension");
        const std::array<std::size_t, Rank> at{static_cast<std::size_t>(index)...};
        std::size_t flat = 0;
        for (std::size_t d = 0; d < Rank; ++d) {
            // A negative index converts to a huge one and fails here too.
            if (at[d] >= extents_[d]) {
                throw std::out_of_range("MdArray: index out of range");
            }
            flat = flat * extents_[d] + at[d];
        }
        return flat;
    }

    Extents extents_{};
    std::vector<T> values_;
};

} // namespace lexidice
