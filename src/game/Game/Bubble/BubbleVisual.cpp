#include "Game/Bubble/BubbleVisual.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

using namespace Engine;

void BubbleVisual::Reflect(Archive& ar) {
    ar("visual", visual);
    ar("visualRotate", visualRotate);
}

void BubbleVisual::Initialize() {
    if (visual) {
        visual->transform().SetLocalEulerAngles({0, 0, Random::Range(0.f, 180.f)});
        visual->SetColor(Color{1, 1, 1, 0});
        Tweens::Fade(*visual, 1.f, FadeInDuration);
    }
    if (visualRotate) {
        // Each bubble spins its own way, at most as fast as authored.
        float z = visualRotate->rotationVector.z;
        visualRotate->rotationVector.z = Random::Range(-z, z);
    }
    // Spread in depth: overlapping bubbles cover one another in a mixed order, not by age.
    Vec3 p = transform().LocalPosition();
    transform().SetLocalPosition({p.x, p.y, Random::Value() - 0.5f});
}

void BubbleVisual::Pop(std::function<void()> onComplete) {
    if (visual) visual->SetEnabled(false);
    if (onComplete) Invoke(std::move(onComplete), PopLinger);
}

KELO_REGISTER_TYPE(BubbleVisual);
