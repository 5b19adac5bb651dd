#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace platform {

class Transform;

// A transform's children, in order. A transform that moves seldom has more
// than one child, and a move walks the children of everything it moves: the
// first child is kept in place, so that the walk reads nothing beyond the
// transform itself; more than one live in a block of their own (from the
// runtime's pool), as a vector would keep them. 16 bytes.
class TransformChildren {
  public:
    using const_iterator = Transform* const*;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    TransformChildren() = default;
    ~TransformChildren();
    TransformChildren(const TransformChildren&) = delete;
    TransformChildren& operator=(const TransformChildren&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const_iterator begin() const { return capacity_ > 1 ? many_ : &one_; }
    const_iterator end() const { return begin() + size_; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    Transform* operator[](std::size_t index) const { return begin()[index]; }

    // Puts `child` at `index` (at most size()), the later ones one place on.
    void Insert(std::size_t index, Transform* child);
    // Takes `child` out, if it is there; the later ones move one place back.
    void Remove(const Transform* child);

  private:
    Transform** Data() { return capacity_ > 1 ? many_ : &one_; }

    union {
        Transform* one_ = nullptr;  // while capacity_ is 1
        Transform** many_;          // otherwise
    };
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 1;
};

}  // namespace platform
