#pragma once
// A list of plain values that keeps its first few in place and allocates only beyond them: made
// for lists a game builds again and again and that mostly hold one or two values (the actors an
// action acts on, for every action run).

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace tessary {

template <class T, size_t N>
requires std::is_trivially_copyable_v<T>
class SmallList {
public:
    using value_type = T;
    using const_iterator = const T *;
    using iterator = const T *;

    SmallList() = default;
    SmallList(std::initializer_list<T> values) {
        for (const T &v : values) push_back(v);
    }
    SmallList(const SmallList &) = default;
    SmallList &operator=(const SmallList &) = default;
    // A list moved from is left empty.
    SmallList(SmallList &&other) noexcept { *this = std::move(other); }
    SmallList &operator=(SmallList &&other) noexcept {
        if (this != &other) {
            for (size_t i = 0; i < N; ++i) inPlace_[i] = other.inPlace_[i];
            spilled_ = std::move(other.spilled_);
            size_ = other.size_;
            other.spilled_.clear();
            other.size_ = 0;
        }
        return *this;
    }

    void push_back(const T &value) {
        if (size_ < N) {
            inPlace_[size_] = value;
        } else {
            // Past N every value lives in `spilled_`, so that the values stay in one run.
            if (size_ == N) spilled_.assign(inPlace_, inPlace_ + N);
            spilled_.push_back(value);
        }
        ++size_;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T *begin() const { return size_ <= N ? inPlace_ : spilled_.data(); }
    const T *end() const { return begin() + size_; }
    const T &operator[](size_t i) const { return begin()[i]; }
    const T &front() const { return begin()[0]; }

    friend bool operator==(const SmallList &a, const SmallList &b) {
        if (a.size_ != b.size_) return false;
        for (size_t i = 0; i < a.size_; ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }

private:
    T inPlace_[N]{};
    std::vector<T> spilled_;
    size_t size_ = 0;
};

}  // namespace tessary
