#pragma once
#include "Engine/Assets/DataAsset.h"
#include "Engine/Render/Sprite.h"
#include <string>
#include <vector>

namespace Engine {

/// A state machine with its clips, read from JSON (assets/render/animators/<Name>.json, type
/// "AnimatorController"). Clips hold sprite frames, transform/colour curves and named events.
class AnimatorController final : public DataAsset {
public:
    struct Parameter {
        std::string name;
        std::string type = "Bool"; // Bool, Int, Float, Trigger
        float defaultValue = 0;
        void Reflect(Archive& ar) {
            ar("name", name);
            ar("type", type);
            ar("default", defaultValue);
        }
    };
    struct Frame {
        float time = -1; // -1: from the clip's fps
        AssetRef<Sprite> sprite;
        void Reflect(Archive& ar) {
            ar("time", time);
            ar("sprite", sprite);
        }
    };
    struct Key {
        float time = 0, value = 0;
        void Reflect(Archive& ar) {
            ar("time", time);
            ar("value", value);
        }
    };
    struct Curve {
        std::string path;     // child object ("" = the animated object), '/' separated
        std::string property; // position.x|y|z, scale.x|y|z, rotation.z, color.r|g|b|a
        std::vector<Key> keys;
        void Reflect(Archive& ar) {
            ar("path", path);
            ar("property", property);
            ar("keys", keys);
        }
    };
    struct Event {
        float time = 0;
        std::string function;
        std::string arg; // "" none; numbers and true/false are passed as such, anything else as text
        void Reflect(Archive& ar) {
            ar("time", time);
            ar("function", function);
            ar("arg", arg);
        }
    };
    struct Clip {
        std::string name;
        float length = 0; // 0: the last key or frame
        float fps = 0;
        bool loop = true;
        std::string spritePath; // child whose sprite renderer shows the frames ("" = the object)
        std::vector<Frame> frames;
        std::vector<Curve> curves;
        std::vector<Event> events;
        void Reflect(Archive& ar) {
            ar("name", name);
            ar("length", length);
            ar("fps", fps);
            ar("loop", loop);
            ar("spritePath", spritePath);
            ar("frames", frames);
            ar("curves", curves);
            ar("events", events);
        }
        float Length() const;
        float FrameTime(size_t i) const {
            return frames[i].time >= 0 ? frames[i].time : (fps > 0 ? static_cast<float>(i) / fps : 0);
        }
    };
    struct State {
        std::string name;
        std::string clip;
        float speed = 1;
        void Reflect(Archive& ar) {
            ar("name", name);
            ar("clip", clip);
            ar("speed", speed);
        }
    };
    struct Condition {
        std::string parameter;
        std::string mode = "If"; // If, IfNot, Greater, Less, Equals, NotEqual
        float threshold = 0;
        void Reflect(Archive& ar) {
            ar("parameter", parameter);
            ar("mode", mode);
            ar("threshold", threshold);
        }
    };
    struct Transition {
        std::string from; // "Any" from every state
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1; // normalised time of the source state
        bool canTransitionToSelf = false;
        void Reflect(Archive& ar) {
            ar("from", from);
            ar("to", to);
            ar("conditions", conditions);
            ar("hasExitTime", hasExitTime);
            ar("exitTime", exitTime);
            ar("canTransitionToSelf", canTransitionToSelf);
        }
    };

    void Reflect(Archive& ar) override {
        ar("parameters", parameters);
        ar("clips", clips);
        ar("states", states);
        ar("defaultState", defaultState);
        ar("transitions", transitions);
    }
    void OnLoaded() override;

    int StateIndex(const std::string& name) const;
    const Clip* FindClip(const std::string& name) const;

    std::vector<Parameter> parameters;
    std::vector<Clip> clips;
    std::vector<State> states;
    std::string defaultState;
    std::vector<Transition> transitions;
};

} // namespace Engine
