/*
 * Keeps EnabledRegistry in step with each light: added on enable, removed on disable or destroy.
 */
#include "engine/render/light.h"

#include "engine/render/enabled_registry.h"

namespace hv {

void Light::OnEnable() {
    EnabledRegistry<Light>::Add(this);
}
void Light::OnDisable() {
    EnabledRegistry<Light>::Remove(this);
}
void Light::OnDestroy() {
    EnabledRegistry<Light>::Remove(this);
}

}  // namespace hv
