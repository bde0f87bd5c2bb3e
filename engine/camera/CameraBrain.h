#pragma once

#include "engine/camera/CameraBlendDefinition.h"
#include "engine/camera/CameraBlendSettings.h"
#include "engine/camera/CameraPose.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine
{
template <typename T> struct TypeBuilder;
class VirtualCamera;

// Sits next to the main Camera and drives it: it takes the pose and lens of
// the live virtual camera, and when another one goes live it blends there
// over the time the blend asset gives for that pair of cameras (by the names
// of their objects), else over defaultBlend.
class CameraBrain : public Component
{
public:
    CameraBlendDefinition defaultBlend;
    std::shared_ptr<CameraBlendSettings> customBlends;
    bool ignoreTimeScale = false; // blends run on game time unless set

    static void Describe(TypeBuilder<CameraBrain>& type);

    VirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
    bool IsBlending() const { return _blending; }
    const CameraPose& Output() const { return _output; }
    // The blend used from one camera to another.
    CameraBlendDefinition BlendBetween(const VirtualCamera* from, const VirtualCamera& to) const;

    // Follows `live` (nullptr: holds the last pose); called by the camera system each frame.
    void UpdateBrain(VirtualCamera* live, float deltaTime, float unscaledDeltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();

    Ref<VirtualCamera> _active;
    bool _hasActive = false; // _active may since have been destroyed
    CameraPose _output;
    bool _hasOutput = false;
    CameraPose _blendFrom;
    CameraBlendDefinition _blend;
    float _blendElapsed = 0.0f;
    bool _blending = false;
};
} // namespace Engine
