#pragma once

#include "engine/core/component.h"

namespace hv::app {

// For `--map N`: once the managers have had their first frame (saves loaded, menus up), enters map N
// the way the play button does.
class LaunchIntoMap : public Component {
public:
    explicit LaunchIntoMap(int mapId) : mapId_(mapId) {}
    void Start() override;

private:
    Routine EnterAfterFirstFrame();
    int mapId_;
};

}  // namespace hv::app
