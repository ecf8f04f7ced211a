#pragma once
// A first-in first-out queue that keeps its storage: a ring that doubles when it is full
// and never shrinks. Millions of entries pass through a run's queues, a few hundred at a
// time; a queue that gave its storage back and asked for it again at every turn would
// keep the allocator busy for each of them.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// T: default-constructible and movable; a place left empty holds T().
template <typename T> class TRingQueue {
public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    T& front() { return items_[first_]; }
    const T& front() const { return items_[first_]; }

    template <typename... Args> void emplace_back(Args&&... args) {
        if (count_ == items_.size())
            Grow();
        items_[(first_ + count_) & (items_.size() - 1)] = T(std::forward<Args>(args)...);
        ++count_;
    }
    void push_back(T item) { emplace_back(std::move(item)); }

    // Only when !empty(); what the first entry held is released at once.
    void pop_front() {
        items_[first_] = T();
        first_ = (first_ + 1) & (items_.size() - 1);
        --count_;
    }

private:
    void Grow() {
        std::vector<T> larger(std::max<std::size_t>(16, 2 * items_.size())); // powers of 2
        for (std::size_t k = 0; k < count_; ++k)
            larger[k] = std::move(items_[(first_ + k) & (items_.size() - 1)]);
        items_ = std::move(larger);
        first_ = 0;
    }

    std::vector<T> items_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};
