// A process-wide list of the components of one type that are active and enabled, kept by the
// components' own OnEnable/OnDisable, so the renderer never walks the scene. Main thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Listed in the order the members were made, which is the order they were added to their
// objects: the order a scan over the scene gives, whatever the order of enabling.
template <class T>
class EnabledRegistry {
public:
    // Held by the component (made in its constructor); Join in OnEnable, Leave in OnDisable. The
    // destructor leaves too, so a component deleted without its hooks is never left listed.
    class Member {
    public:
        Member() : order_(++Counter()) {}
        ~Member() { Leave(); }
        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;

        // Lists `self` at its place; joining again is ignored.
        void Join(T& self) {
            if (listed_) return;
            auto& orders = Orders();
            const auto at = std::upper_bound(orders.begin(), orders.end(), order_) - orders.begin();
            orders.insert(orders.begin() + at, order_);
            Items().insert(Items().begin() + at, &self);
            listed_ = true;
        }
        // Unlists; leaving when not listed is ignored.
        void Leave() {
            if (!listed_) return;
            auto& orders = Orders();
            const auto at = std::lower_bound(orders.begin(), orders.end(), order_) - orders.begin();
            orders.erase(orders.begin() + at);
            Items().erase(Items().begin() + at);
            listed_ = false;
        }
        bool Listed() const { return listed_; }

    private:
        std::uint64_t order_;
        bool listed_ = false;
    };

    // Every listed component, oldest first. Joining or leaving invalidates the reference's
    // iterators: copy it before running code that may enable or disable components.
    static const std::vector<T*>& All() { return Items(); }
    static std::size_t Count() { return Items().size(); }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    // Parallel to Items(), ascending: each item's making order.
    static std::vector<std::uint64_t>& Orders() {
        static std::vector<std::uint64_t> orders;
        return orders;
    }
    static std::uint64_t& Counter() {
        static std::uint64_t counter = 0;
        return counter;
    }
};

}  // namespace eng
