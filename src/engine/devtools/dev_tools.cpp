/*
 * Holds one process-wide list of developer windows and overlays plus two flags, shared by the code
 * that registers them and the backend that draws them. The state is built on first use, so
 * registering works even during static initialisation. Nothing here locks, so callers must stay on
 * one thread.
 */
#include "engine/devtools/dev_tools.h"

#include <algorithm>

namespace hv {
namespace {
struct State {
    std::vector<DevTools::Entry> entries;
    int nextId = 1;
    bool open = false;
    bool wantsInput = false;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

int DevTools::AddWindow(std::string title, Draw draw, bool startVisible) {
    // An empty title is what marks an overlay, so a window is given a name here.
    if (title.empty()) title = "Window";
    S().entries.push_back({S().nextId, std::move(title), std::move(draw), startVisible});
    return S().nextId++;
}

int DevTools::AddOverlay(Draw draw) {
    S().entries.push_back({S().nextId, {}, std::move(draw), true});
    return S().nextId++;
}

void DevTools::Remove(int id) {
    std::erase_if(S().entries, [id](const Entry& e) { return e.id == id; });
}

bool DevTools::IsOpen() {
    return S().open;
}
void DevTools::SetOpen(bool open) {
    S().open = open;
}
bool DevTools::WantsInput() {
    return S().wantsInput;
}
void DevTools::SetWantsInput(bool wants) {
    S().wantsInput = wants;
}
std::vector<DevTools::Entry>& DevTools::Entries() {
    return S().entries;
}

}  // namespace hv
