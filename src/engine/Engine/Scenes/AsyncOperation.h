#pragma once
#include <string>

namespace Engine {

/// A scene load in progress. With allowSceneActivation false the load waits at 0.9 until it is set.
class AsyncOperation {
public:
    explicit AsyncOperation(std::string scene) : scene_(std::move(scene)) {}
    bool allowSceneActivation = true;
    bool IsDone() const { return done_; }
    float Progress() const { return done_ ? 1.f : 0.9f; }
    const std::string& SceneName() const { return scene_; }
    void MarkDone() { done_ = true; }

private:
    std::string scene_;
    bool done_ = false;
};

} // namespace Engine
