// On every star and coin piece: hands the piece back to its jar once it has fallen out (below
// y = -2.2). The jar is a process-lived plain object, referenced weakly.
#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "game/progress/CurrencyType.h"

class BaseJarCtrlView;

class JarItem : public eng::Component {
public:
    std::weak_ptr<BaseJarCtrlView> baseJarCtrlView;
    CurrencyType currencyType = CurrencyType::Star;

protected:
    void Update(float dt) override;
};
