/*
 * Plays sprite frames and property curves from an AnimatorController on an object and its
 * children, and moves between states as transitions allow. RenderSystem holds the animator from
 * OnEnable to OnDisable. Each Update takes at most one transition, advances the state's clock,
 * fires the clip events passed in that step and then writes the pose. The setters only change
 * values in params_, which TryTransition reads on the next Update. Event handlers may call back
 * into the animator, so state_ is compared again after events are dispatched.
 */
#include "Engine/Render/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Engine {

// Play and the two trigger operations take a string, so a JSON argument of another kind reaches
// them as an empty name.
KELO_REGISTER_TYPE(Animator)
    .Op("Play", &Animator::Play)
    .Op("SetTrigger", &Animator::SetTrigger)
    .Op("ResetTrigger", &Animator::ResetTrigger)
    .Op("StopPlayback", &Animator::StopPlayback);

namespace {
// FindParam compares these codes. Text not listed here, "Bool" included, gives 0.
int TypeCode(const std::string& t) {
    if (t == "Int" || t == "Integer") return 1;
    if (t == "Float") return 2;
    if (t == "Trigger") return 3;
    return 0;
}

// Takes one name per slash: "Body/Arm" finds Body from root, then Arm from Body. An empty path
// gives root itself, and a part that is not found gives null.
Transform* FindPath(Transform& root, const std::string& path) {
    Transform* t = &root;
    size_t start = 0;
    while (t && start < path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        t = t->Find(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return t;
}

// Interpolates linearly and holds the end values outside the keys, which must be in ascending time
// order. With keys (0, 10) and (2, 20), t = 0.5 gives f = 0.25 and the result 12.5.
float Sample(const std::vector<AnimatorController::Key>& keys, float t) {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1.f;
            return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * f;
        }
    return keys.back().value;
}

// Gives an event's text the JSON type an operation expects: "3" becomes the integer 3, "2.5" a
// double, "true" a boolean, and empty text becomes null, meaning no argument.
Json EventArg(const std::string& s) {
    if (s.empty()) return nullptr;
    if (s == "true") return true;
    if (s == "false") return false;
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // The number must use up the whole text, so "3 steps" stays a string. The size limit in the
    // next check keeps the cast to int in range.
    if (end && *end == '\0') {
        if (d == std::floor(d) && std::fabs(d) < 1e9) return static_cast<int>(d);
        return d;
    }
    return s;
}
} // namespace

void Animator::Reflect(Archive& ar) {
    ar("controller", controller_);
    ar("speed", speed_);
    ar("unscaledTime", unscaledTime_);
    ar("keepStateOnDisable", keepStateOnDisable_);
}

// Restarts everything, even when given the controller already in use: parameters return to their
// defaults and the start state is entered. Without a named default state, the first in the list is
// used.
void Animator::SetController(AnimatorController* c) {
    controller_.Set(c);
    ResetParameters();
    state_ = -1;
    if (c) Enter(c->StateIndex(c->defaultState.empty() && !c->states.empty() ? c->states[0].name : c->defaultState));
}

// A negative state_ means no state has been entered yet, so the first enable sets up the
// controller even when keepStateOnDisable_ is on.
void Animator::OnEnable() {
    gameObject().world().System<RenderSystem>().AddAnimator(this);
    // Like a freshly placed object, a re-enabled animator starts over unless told to keep its state.
    if (state_ < 0 || !keepStateOnDisable_) SetController(controller_.Get());
}

// Uses FindSystem and a null check, so disabling also works in a world that has no RenderSystem.
void Animator::OnDisable() {
    if (auto* rs = gameObject().world().FindSystem<RenderSystem>()) rs->RemoveAnimator(this);
}

// Every kind of parameter is stored as a float. Triggers start at 0 whatever default the
// controller gives.
void Animator::ResetParameters() {
    params_.clear();
    if (!controller_) return;
    for (auto& p : controller_->parameters)
        params_.push_back({p.name, TypeCode(p.type), TypeCode(p.type) == 3 ? 0.f : p.defaultValue});
}

// For writing, the type has to match, except that type 2 also accepts Bool and Int parameters, so
// SetFloat can set those. A name that exists with an unsuitable type counts as not found. The
// warning appears once per name for each animator.
Animator::Param* Animator::FindParam(const std::string& name, int type, bool warn) {
    for (auto& p : params_)
        if (p.name == name && (p.type == type || (type == 2 && p.type != 3))) return &p;
    if (warn && warned_.insert(name).second)
        Log::Warning("Animator on " + gameObject().Name() + ": parameter '" + name + "' does not exist");
    return nullptr;
}

// For reading, the type is ignored, so a getter or a condition can look at any parameter by name.
const Animator::Param* Animator::FindParam(const std::string& name) const {
    for (auto& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::SetBool(const std::string& n, bool v) {
    if (auto* p = FindParam(n, 0, true)) p->value = v ? 1.f : 0.f;
}
void Animator::SetInteger(const std::string& n, int v) {
    if (auto* p = FindParam(n, 1, true)) p->value = static_cast<float>(v);
}
void Animator::SetFloat(const std::string& n, float v) {
    if (auto* p = FindParam(n, 2, true)) p->value = v;
}
// The trigger stays set across updates until a transition uses it up or ResetTrigger clears it.
void Animator::SetTrigger(const std::string& n) {
    if (auto* p = FindParam(n, 3, true)) p->value = 1;
}
void Animator::ResetTrigger(const std::string& n) {
    if (auto* p = FindParam(n, 3, true)) p->value = 0;
}
bool Animator::GetBool(const std::string& n) const {
    auto* p = FindParam(n);
    return p && p->value != 0;
}
int Animator::GetInteger(const std::string& n) const {
    auto* p = FindParam(n);
    return p ? Mathf::SaturateToInt(p->value) : 0;
}
float Animator::GetFloat(const std::string& n) const {
    auto* p = FindParam(n);
    return p ? p->value : 0;
}
bool Animator::HasParameter(const std::string& n) const { return FindParam(n) != nullptr; }

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    if (!controller_ || state_ < 0 || state_ >= static_cast<int>(controller_->states.size())) return none;
    return controller_->states[static_cast<size_t>(state_)].name;
}

const AnimatorController::Clip* Animator::CurrentClip() const {
    if (!controller_ || state_ < 0 || state_ >= static_cast<int>(controller_->states.size())) return nullptr;
    return controller_->FindClip(controller_->states[static_cast<size_t>(state_)].clip);
}

// Not wrapped for looping clips: 3 seconds into a 2-second clip gives 1.5. With no clip or a zero
// length the result is 1, so an exit time of up to 1 counts as reached at once.
float Animator::NormalizedTime() const {
    const auto* c = CurrentClip();
    float len = c ? c->Length() : 0;
    return len > 0 ? stateTime_ / len : 1.f;
}

// Restarts the state even if it is already current. The first pose is written right away instead
// of at the next Update, which still fires any events at time 0.
void Animator::Play(const std::string& stateName) {
    if (!controller_) return;
    int i = controller_->StateIndex(stateName);
    if (i < 0) {
        Log::Warning("Animator on " + gameObject().Name() + ": no state named '" + stateName + "'");
        return;
    }
    playing_ = true;
    Enter(i);
    if (const auto* c = CurrentClip()) Apply(*c, 0);
}

// fresh_ makes the next Update include events at exactly time 0, which its normal range leaves
// out.
void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0;
    fresh_ = true;
}

// All conditions must hold, and an empty list does. A missing parameter or an unknown mode fails
// the transition. Equals and NotEqual compare floats exactly.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    for (auto& c : t.conditions) {
        const Param* p = FindParam(c.parameter);
        if (!p) return false;
        const std::string& m = c.mode;
        bool ok = m == "If"         ? p->value != 0
                  : m == "IfNot"    ? p->value == 0
                  : m == "Greater"  ? p->value > c.threshold
                  : m == "Less"     ? p->value < c.threshold
                  : m == "Equals"   ? p->value == c.threshold
                  : m == "NotEqual" ? p->value != c.threshold
                                    : false;
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransition() {
    const std::string& current = CurrentStateName();
    // Transitions from any state are checked before the current state's own, as listed.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& t : controller_->transitions) {
            bool fromAny = t.from == "Any";
            if ((pass == 0) != fromAny) continue;
            if (!fromAny && t.from != current) continue;
            // Without this, an "Any" transition whose condition stays true would restart its own
            // target state on each Update.
            if (fromAny && t.to == current && !t.canTransitionToSelf) continue;
            if (t.hasExitTime && NormalizedTime() < t.exitTime) continue;
            // With neither an exit time nor a condition, nothing would ever hold the transition
            // back, so it is ignored.
            if (!t.hasExitTime && t.conditions.empty()) continue;
            if (!ConditionsHold(t)) continue;
            // The target is looked up before triggers are cleared, so a transition to an unknown
            // state does not use them up.
            int target = controller_->StateIndex(t.to);
            if (target < 0) continue;
            for (auto& c : t.conditions)
                if (auto* p = FindParam(c.parameter, 3, false)) p->value = 0; // triggers are used up
            Enter(target);
            return true;
        }
    return false;
}

// The transition comes before the clock moves, so a newly entered state already receives this
// step's dt. The clock runs on even when the state has no clip, while events and pose need one.
void Animator::Update(float dt) {
    if (!controller_ || state_ < 0 || !playing_) return;
    TryTransition();
    const auto* clip = CurrentClip();
    float stateSpeed = controller_->states[static_cast<size_t>(state_)].speed;
    float from = stateTime_;
    stateTime_ += dt * speed_ * stateSpeed;
    bool fresh = fresh_;
    fresh_ = false;
    if (!clip) return;
    int stateBefore = state_;
    FireEvents(*clip, from, stateTime_, fresh);
    // An event may have switched state or disabled us; then the new state's pose waits for its turn.
    if (state_ == stateBefore && Alive()) Apply(*clip, stateTime_);
}

// Fires events with from < time <= to, so one lying on the border of two steps fires once;
// inclusiveStart adds from itself for a state just entered. It stops as soon as a handler changes
// the state, because the remaining events belong to the old one. A step backwards fires nothing.
void Animator::FireEvents(const AnimatorController::Clip& clip, float from, float to, bool inclusiveStart) {
    if (clip.events.empty() || to < from) return;
    float len = clip.Length();
    int state = state_;
    auto fires = [&](float a, float b, float t) { return (inclusiveStart ? t >= a : t > a) && t <= b; };
    if (!clip.loop || len <= 0) {
        for (auto& e : clip.events) {
            if (fires(from, to, e.time)) Dispatch(e);
            if (state_ != state) return;
        }
        return;
    }
    // A looping clip fires its events again on each pass through them.
    int firstLoop = Mathf::SaturateToInt(std::floor(from / len)), lastLoop = Mathf::SaturateToInt(std::floor(to / len));
    // At most 64 passes are handled per call, which bounds the work when a step spans very many
    // loops of a short clip.
    for (int k = firstLoop; k <= lastLoop && k - firstLoop < 64; ++k)
        for (auto& e : clip.events) {
            // Moves the event onto the unwrapped clock. With length 1, an event at 0.2 and a step
            // from 0.9 to 1.3, pass 0 gives 0.2, which is too early, and pass 1 gives 1.2, which
            // fires.
            float t = e.time + static_cast<float>(k) * len;
            if (fires(from, to, t)) Dispatch(e);
            if (state_ != state) return;
        }
}

// Offers the event to every other component on the object, not just the first that handles it. A
// registered operation gets the converted argument; a component without one gets the raw text
// through ReceiveEvent.
void Animator::Dispatch(const AnimatorController::Event& e) {
    Json arg = EventArg(e.arg);
    bool handled = false;
    // A copy: a handler may add or remove components.
    std::vector<Component*> targets;
    for (auto& c : gameObject().Components()) targets.push_back(c.get());
    for (Component* c : targets) {
        // The destroying flag is read on each turn because an earlier handler may have set it.
        if (c == this || c->State().destroying) continue;
        if (const OperationFn* op = TypeRegistry::FindOperation(*c, e.function)) {
            World::SafeCall(c, "animation event", [&] { (*op)(*c, arg); });
            handled = true;
        } else {
            bool got = false;
            World::SafeCall(c, "animation event", [&] { got = c->ReceiveEvent(e.function, e.arg); });
            handled = handled || got;
        }
    }
    // The "event:" prefix keeps these entries apart from the parameter names in the same set.
    if (!handled && warned_.insert("event:" + e.function).second)
        Log::Warning("Animation event '" + e.function + "' on " + gameObject().Name() + " has no receiver");
}

// A looping clip wraps its time and others stop at the end: with length 2, t = 5 shows time 1 when
// looping and time 2 otherwise. Curves or frames whose target is not found are skipped.
void Animator::Apply(const AnimatorController::Clip& clip, float t) {
    float len = clip.Length();
    float ct = len > 0 ? (clip.loop ? std::fmod(t, len) : std::min(t, len)) : 0;
    if (!clip.frames.empty()) {
        Transform* target = clip.spritePath.empty() ? &transform() : FindPath(transform(), clip.spritePath);
        if (auto* sr = target ? target->gameObject().GetComponent<SpriteRenderer>() : nullptr) {
            // Picks the last frame whose start has been reached. The small tolerance keeps
            // rounding in the clock from showing the previous frame at a boundary.
            size_t shown = 0;
            for (size_t i = 0; i < clip.frames.size(); ++i)
                if (clip.FrameTime(i) <= ct + 1e-5f) shown = i;
            sr->SetSprite(clip.frames[shown].sprite.Get());
        }
    }
    for (auto& c : clip.curves) {
        if (c.keys.empty()) continue;
        Transform* target = c.path.empty() ? &transform() : FindPath(transform(), c.path);
        if (!target) continue;
        float v = Sample(c.keys, ct);
        const std::string& p = c.property;
        if (p.rfind("position.", 0) == 0 || p.rfind("scale.", 0) == 0) {
            bool pos = p[0] == 'p';
            // A curve drives one axis, so the current vector is read first and the other two are
            // written back unchanged. A last letter other than x or y selects z.
            Vec3 cur = pos ? target->LocalPosition() : target->LocalScale();
            char axis = p.back();
            (axis == 'x' ? cur.x : axis == 'y' ? cur.y : cur.z) = v;
            pos ? target->SetLocalPosition(cur) : target->SetLocalScale(cur);
        } else if (p == "rotation.z") {
            Vec3 e = target->LocalEulerAngles();
            target->SetLocalEulerAngles({e.x, e.y, v});
        } else if (p.rfind("color.", 0) == 0) {
            char ch = p.back();
            // Changes one channel of the current colour, with alpha for a letter other than r, g
            // or b. TextMesh is used only when the target has no SpriteRenderer.
            auto set = [&](Color col) {
                (ch == 'r' ? col.r : ch == 'g' ? col.g : ch == 'b' ? col.b : col.a) = v;
                return col;
            };
            if (auto* sr = target->gameObject().GetComponent<SpriteRenderer>())
                sr->SetColor(set(sr->Color()));
            else if (auto* tm = target->gameObject().GetComponent<TextMesh>())
                tm->SetColor(set(tm->Color()));
        }
    }
}

} // namespace Engine
