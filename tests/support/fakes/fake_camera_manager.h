#pragma once
// The camera manager as the camera button reaches it ("next camera").

#include "core/seams/camera_manager_screens_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeCameraManager : public core::CameraManagerScreensSeam, public CallLog {
public:
    using CallLog::CallLog;

    void NextCameraAngle() override { Note("next camera"); }
};

}  // namespace hv::test
