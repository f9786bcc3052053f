#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/AnimatorController.h"
#include <set>
#include <string>
#include <vector>

namespace Engine {

/// Runs an AnimatorController on its object: parameters, the current state and its clip, transitions
/// and animation events. Transitions are immediate (sprite and transform clips do not blend).
/// Events call the named operation on every component of the object that has it (registered
/// operations first, then ReceiveEvent).
class Animator final : public Component {
public:
    void Reflect(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

    AnimatorController* Controller() const { return controller_.Get(); }
    void SetController(AnimatorController* c);

    void SetBool(const std::string& name, bool v);
    void SetInteger(const std::string& name, int v);
    void SetFloat(const std::string& name, float v);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    /// Enters a state now, from its start.
    void Play(const std::string& stateName);
    /// Freezes the current pose; Play resumes.
    void StopPlayback() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    const std::string& CurrentStateName() const;
    bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
    /// Seconds since the state was entered, and that over its clip's length.
    float StateTime() const { return stateTime_; }
    float NormalizedTime() const;
    float Speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    bool UsesUnscaledTime() const { return unscaledTime_; }

    /// Advances by dt (the render system calls it every frame after the frame calls).
    void Update(float dt);

private:
    struct Param {
        std::string name;
        int type; // 0 bool, 1 int, 2 float, 3 trigger
        float value;
    };
    Param* FindParam(const std::string& name, int type, bool warn);
    const Param* FindParam(const std::string& name) const;
    void ResetParameters();
    void Enter(int state);
    bool TryTransition();
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void FireEvents(const AnimatorController::Clip& clip, float from, float to, bool inclusiveStart);
    void Dispatch(const AnimatorController::Event& e);
    void Apply(const AnimatorController::Clip& clip, float t);
    const AnimatorController::Clip* CurrentClip() const;

    AssetRef<AnimatorController> controller_;
    float speed_ = 1;
    bool unscaledTime_ = false;
    bool keepStateOnDisable_ = false;

    std::vector<Param> params_;
    int state_ = -1;
    float stateTime_ = 0;
    bool fresh_ = true;
    bool playing_ = true;
    mutable std::set<std::string> warned_;
};

} // namespace Engine
