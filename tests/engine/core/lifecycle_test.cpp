/*
 * Checks when a World calls component hooks and how objects become active, get destroyed, move and
 * are looked up. Most hook tests attach a Recorder, run frames and compare the log with an exact
 * list, so a missing, extra or misplaced call fails. Awake and OnEnable come as soon as a
 * component is added to an active object, Start waits for a frame, and destruction waits for the
 * end of one. Later tests cover transforms, activation through parents and lookups by type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace hv {
namespace {

// Records every hook it receives, tagged with its name.
class Recorder : public Component {
public:
    // Keeps a reference, so the log must outlive the component. The tests declare the log before
    // the World, which makes it the last of the two to be destroyed.
    Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationQuit() override { Add("Quit"); }
    void OnApplicationPause(bool paused) override { Add(paused ? "Pause" : "Resume"); }

private:
    // Entries look like "a.Awake", which keeps several recorders in one log apart.
    void Add(const char* hook) { log_.push_back(name_ + "." + hook); }
    std::vector<std::string>& log_;
    std::string name_;
};

TEST(Lifecycle, FirstFrameRunsHooksInOrder) {
    std::vector<std::string> log;
    World world;
    // Step and frame have the same length, so the frame below holds exactly one FixedUpdate.
    world.SetFixedDeltaTime(1.0f / 60.0f);
    GameObject& go = world.CreateObject("a");
    go.AddComponent<Recorder>(log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    log.clear();
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectWaitsForActivationAndDestroyIsDeferred) {
    std::vector<std::string> log;
    World world;
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent.transform());
    // Switched off before the component is added, so even Awake has to wait until the parent is
    // active again.
    parent.SetActive(false);
    child.AddComponent<Recorder>(log, "c");
    world.Frame(0.01);
    EXPECT_TRUE(log.empty()) << "a component under an inactive parent must not wake";

    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    log.clear();
    parent.SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
    parent.SetActive(true);
    // Drops the entry for switching back on, so that what follows shows destruction only.
    log.clear();

    world.Destroy(parent);
    EXPECT_TRUE(log.empty()) << "destruction happens at the end of the frame";
    world.Frame(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(world.FindIncludingInactive("child"), nullptr);
    EXPECT_EQ(world.ComponentCount(), 0u);
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    std::vector<std::string> log;
    struct Spawner : Component {
        std::vector<std::string>& log;
        explicit Spawner(std::vector<std::string>& l) : log(l) {}
        void Update() override {
            // Only the first frame adds a component; otherwise the second would log another Awake
            // and OnEnable.
            if (time().frameCount == 1) gameObject().AddComponent<Recorder>(log, "late");
        }
    };
    World world;
    world.CreateObject("s").AddComponent<Spawner>(log);
    // Update runs in this frame, so the new component wakes inside AddComponent but gets neither
    // Start nor LateUpdate yet. With a frame time of 0 no fixed step is due, which keeps
    // FixedUpdate out of both lists.
    world.Frame(0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    log.clear();
    world.Frame(0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, DisabledComponentSkipsUpdatesAndQuitReachesActiveOnes) {
    std::vector<std::string> log;
    World world;
    auto& a = world.CreateObject("a").AddComponent<Recorder>(log, "a");
    world.CreateObject("b").AddComponent<Recorder>(log, "b");
    world.Frame(0.0);
    // Disabled before the log is cleared, so its OnDisable does not show. From here on it must
    // miss updates as well as the pause and quit messages.
    a.SetEnabled(false);
    log.clear();
    world.Frame(0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"b.Update", "b.LateUpdate"}));
    log.clear();
    world.SendApplicationPause(true);
    world.SendApplicationQuit();
    EXPECT_EQ(log, (std::vector<std::string>{"b.Pause", "b.Quit"}));
}

TEST(Transform, WorldPoseFollowsParentAndReparentKeepsIt) {
    World world;
    GameObject& parent = world.CreateObject("p");
    GameObject& child = world.CreateObject("c", &parent.transform());
    // The parent stands at x = 10 and its 90 degree yaw turns the child's local (0, 0, 1) into (1,
    // 0, 0), so the child ends up at x = 11.
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    child.transform().SetLocalPosition({0, 0, 1});
    const glm::vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 11.0f, 1e-4f);  // +Z turned right by a positive yaw lands on +X
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    // Detaching has to fold the parent's position and yaw into the child's own pose; keeping the
    // local values would throw it back to (0, 0, 1).
    child.transform().SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 11.0f, 1e-4f);
    EXPECT_NEAR(child.transform().eulerAngles().y, 90.0f, 1e-3f);
}

}  // namespace
}  // namespace hv

namespace hv {
namespace {

TEST(Lifecycle, HooksAClassLacksAreDroppedOthersKeepRunningAndEmptyObjectsAreSwept) {
    // Overrides LateUpdate alone. Three frames, one while inactive and one after switching back on
    // make 3 + 0 + 1 = 4 calls, so neither running without other hooks nor the pause may lose it
    // its place.
    struct LateOnly : Component {
        int late = 0;
        void LateUpdate() override { ++late; }
    };
    World world;
    auto& c = world.CreateObject("late").AddComponent<LateOnly>();
    for (int i = 0; i < 3; ++i) world.Frame(0.02);
    c.gameObject().SetActive(false);
    world.Frame(0.02);
    c.gameObject().SetActive(true);
    world.Frame(0.02);
    EXPECT_EQ(c.late, 4);

    // Has no component added to it, so its removal cannot hang on a component being destroyed.
    GameObject& empty = world.CreateObject("empty");
    world.Destroy(empty);
    world.Frame(0.02);
    EXPECT_EQ(world.FindIncludingInactive("empty"), nullptr);
}

TEST(Lifecycle, ActiveInHierarchyFollowsReparenting) {
    World world;
    GameObject& off = world.CreateObject("off");
    off.SetActive(false);
    GameObject& child = world.CreateObject("child");
    EXPECT_TRUE(child.activeInHierarchy());
    // Nothing calls SetActive on the child; the new parent alone makes it inactive.
    child.transform().SetParent(&off.transform());
    EXPECT_FALSE(child.activeInHierarchy());
    // Created under a chain that is already off, two levels below the object that was switched
    // off.
    GameObject& grandchild = world.CreateObject("grandchild", &child.transform());
    EXPECT_FALSE(grandchild.activeInHierarchy());
    off.SetActive(true);
    EXPECT_TRUE(grandchild.activeInHierarchy());
    child.SetActive(false);
    EXPECT_FALSE(grandchild.activeInHierarchy());
    // The grandchild stays under the child, which was switched off itself, so leaving the outer
    // parent changes nothing for it.
    child.transform().SetParent(nullptr);
    EXPECT_FALSE(grandchild.activeInHierarchy()) << "its own parent is still switched off";
}

}  // namespace
}  // namespace hv

namespace hv {
namespace {

TEST(World, TypeLookupsSeeComponentsAddedAndDestroyedSinceTheLastLookup) {
    struct Marker : Component {};
    World world;
    world.CreateObject("a").AddComponent<Marker>();
    // Looking up between the changes matters: a result remembered from here would miss the second
    // marker or still hold the destroyed one.
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
    GameObject& b = world.CreateObject("b");
    b.AddComponent<Marker>();
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 2u);
    b.SetActive(false);
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
    // Passing true includes components on inactive objects.
    EXPECT_EQ(world.FindObjectsOfType<Marker>(true).size(), 2u);
    world.Destroy(b);
    // Destroy only takes effect during a frame, and the lookup is expected to shrink after it.
    world.Frame(0.0);
    EXPECT_EQ(world.FindObjectsOfType<Marker>(true).size(), 1u);
}

}  // namespace
}  // namespace hv
