// A process-wide list of sources the renderer asks each frame (particle systems, the UI), each
// listed while the token Register gave for it lives. Main thread only, like the rest of the frame.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace eng {

// `Source` is the interface type as listed (const-qualified when the renderer only reads it).
// Sources are kept, and visited, in the order registered.
template <class Source>
class SourceRegistry {
public:
    // Unlists its source when destroyed or assigned over; moves carry the listing along.
    class Registration {
    public:
        Registration() = default;
        ~Registration() { Remove(source_); }
        Registration(Registration&& other) noexcept : source_(other.source_) { other.source_ = nullptr; }
        Registration& operator=(Registration&& other) noexcept {
            if (this != &other) {
                Remove(source_);
                source_ = other.source_;
                other.source_ = nullptr;
            }
            return *this;
        }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        explicit operator bool() const { return source_ != nullptr; }

    private:
        friend class SourceRegistry;
        explicit Registration(Source* source) : source_(source) {}
        Source* source_ = nullptr;
    };

    [[nodiscard]] static Registration Register(Source& source) {
        List().push_back(&source);
        return Registration(&source);
    }
    static const std::vector<Source*>& All() { return List(); }
    static std::size_t Count() { return List().size(); }

private:
    static std::vector<Source*>& List() {
        static std::vector<Source*> list;
        return list;
    }
    static void Remove(Source* source) {
        if (!source) return;
        auto& list = List();
        list.erase(std::remove(list.begin(), list.end(), source), list.end());
    }
};

}  // namespace eng
