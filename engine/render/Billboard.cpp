// Billboard source registry; main thread only, like the rest of the frame.
#include "engine/render/Billboard.h"

#include <algorithm>

namespace eng {
namespace {
std::vector<const BillboardSource*>& Sources() {
    static std::vector<const BillboardSource*> sources;
    return sources;
}
void Remove(const BillboardSource* source) {
    auto& s = Sources();
    s.erase(std::remove(s.begin(), s.end(), source), s.end());
}
}  // namespace

BillboardSources::Registration::~Registration() {
    if (source_) Remove(source_);
}

BillboardSources::Registration::Registration(Registration&& other) noexcept : source_(other.source_) {
    other.source_ = nullptr;
}

BillboardSources::Registration& BillboardSources::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        if (source_) Remove(source_);
        source_ = other.source_;
        other.source_ = nullptr;
    }
    return *this;
}

BillboardSources::Registration BillboardSources::Register(const BillboardSource& source) {
    Sources().push_back(&source);
    return Registration(&source);
}

void BillboardSources::Collect(std::vector<BillboardBatch>& out) {
    for (const auto* s : Sources()) s->CollectBillboards(out);
}

std::size_t BillboardSources::Count() { return Sources().size(); }

}  // namespace eng
