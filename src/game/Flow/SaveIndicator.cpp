/*
 * Plays the badge's whole life as one sequence started in OnCreate: fade in while the background
 * and label slide into place, wait, then shrink, fade out and destroy the object. Meanwhile
 * OnLateFrame keeps placing it relative to the main camera.
 */
#include "Flow/SaveIndicator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "Engine/Tween/Tweens.h"

KELO_REGISTER_TYPE(SaveIndicator);

void SaveIndicator::Reflect(Engine::Archive& ar) {
    ar("lifeTime", lifeTime);
    ar("background", background);
    ar("label", label);
    ar("initialOffset", initialOffset);
    ar("bgInDuration", bgInDuration);
    ar("labelInDelay", labelInDelay);
    ar("labelInDuration", labelInDuration);
    ar("viewportAnchor", viewportAnchor);
}

void SaveIndicator::SetAlpha(float a) {
    alpha_ = a;
    // The alpha is replaced, not multiplied, so a part's own transparency is lost.
    for (auto* r : gameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true))
        r->SetColor(r->Color().WithAlpha(a));
    for (auto* t : gameObject().GetComponentsInChildren<Engine::TextMesh>(true)) t->SetColor(t->Color().WithAlpha(a));
}

void SaveIndicator::OnCreate() {
    // Saves happen right before a scene is left: the badge outlives the scene.
    if (!transform().Parent()) gameObject().world().DontDestroyOnLoad(&gameObject());
    StartSequence(Run());
}

void SaveIndicator::OnLateFrame() {
    Engine::Camera* cam = Engine::Camera::Main();
    if (!cam) return;
    // The anchor counts down from the top but the viewport counts up from the bottom: the default
    // {0.12, 0.1} becomes {0.12, 0.9}.
    Engine::Vec3 p = cam->ViewportToWorldPoint({viewportAnchor.x, 1 - viewportAnchor.y, 0});
    transform().SetPosition({p.x, p.y, 0});
}

Engine::Sequence SaveIndicator::Run() {
    SetAlpha(0);
    Engine::Tweens::Fade(*this, 1, 0.15f).SetEase(Engine::Ease::InOutCubic);
    if (auto* bg = background.Get()) {
        bg->SetLocalPosition({initialOffset.x, initialOffset.y, 0});
        Engine::Tweens::LocalMoveX(*bg, 0, bgInDuration).SetEase(Engine::Ease::OutCubic);
    }
    if (auto* lb = label.Get()) {
        lb->SetLocalPosition({initialOffset.x, initialOffset.y, 0});
        Engine::Tweens::LocalMoveX(*lb, 0, labelInDuration).SetDelay(labelInDelay).SetEase(Engine::Ease::OutCubic);
    }
    // The wait runs alongside the entrance. With the defaults the label arrives at 0.1 + 0.35 =
    // 0.45 s, and the exit starts at 1.2 s.
    co_await Engine::WaitSeconds{lifeTime};
    // The handle is resolved again, since the background may have gone during the wait.
    if (auto* bg = background.Get()) Engine::Tweens::Scale(*bg, 0.f, 0.15f).SetEase(Engine::Ease::InCubic);
    Engine::GameObject* go = &gameObject();
    Engine::Tweens::Fade(*this, 0, 0.15f).SetEase(Engine::Ease::InOutCubic).OnComplete([go] {
        go->world().Destroy(go);
    });
}
