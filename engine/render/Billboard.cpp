// Billboard source registry: the frame's quads from every particle system.
#include "engine/render/Billboard.h"

namespace eng {

void BillboardSources::Collect(std::vector<BillboardBatch>& out) {
    for (const BillboardSource* s : All()) s->CollectBillboards(out);
}

}  // namespace eng
