#pragma once
// The managers a test needs, put in place in one call instead of one ScopedInstance per interface:
//     test::TestContext context;
//     context.Provide<core::ScreenManagerSeam>(&screens)
//         .Provide<core::MissionsManagerSeam, core::MissionsManagerScreensSeam>(&missions);
// Each stand-in is the instance of the named types, in every live World and in those built after, until
// the context is freed; what was there before comes back then.

#include <memory>
#include <vector>

#include "engine/core/static_instance.h"

namespace hv::test {

class TestContext {
public:
    TestContext() = default;
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;
    // Newest first, so a type provided twice gets back what it had before the first.
    ~TestContext() {
        while (!scopes_.empty()) scopes_.pop_back();
    }

    // `standIn` serves each of Ts (a fake may stand for a manager and the interfaces it implements).
    template <class... Ts, class StandIn>
    TestContext& Provide(StandIn* standIn) {
        (scopes_.push_back(std::make_unique<Scope<Ts>>(standIn)), ...);
        return *this;
    }

private:
    struct AnyScope {
        virtual ~AnyScope() = default;
    };
    template <class T>
    struct Scope : AnyScope {
        explicit Scope(T* standIn) : instance(standIn) {}
        ScopedInstance<T> instance;
    };
    std::vector<std::unique_ptr<AnyScope>> scopes_;
};

}  // namespace hv::test
