/*
 * Counts taps and answers them with a growing scale, then a material wobble and finally a pop. Pop
 * hides the image and starts Respawn, which has taps refused until Restore puts scale, material
 * and state back. The wobble runs as a sequence over several frames, the growth as a tween on the
 * transform.
 */
#include "Home/Logo.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "ZelmLib/CommonSound/CommonSound.h"

KELO_REGISTER_TYPE_AS(Home::Logo, "Logo").Op("OnTap", &Home::Logo::OnTap);

namespace Home {

using namespace Engine;

void Logo::Reflect(Archive& ar) {
    ar("eventTrigger", eventTrigger);
    ar("image", image);
    ar("spriteDefaultMaterial", spriteDefaultMaterial);
    ar("spriteDisplaceMaterial", spriteDisplaceMaterial);
    ar("popParticles", popParticles);
    ar("push", push);
    ar("pop", pop);
}

void Logo::OnCreate() {
    if (eventTrigger) eventTrigger->onPointerClick.AddListener(this, "Logo.OnTap", [this] { OnTap(); });
}

void Logo::OnDisable() {
    // The displace material is shared: leave it at its full strength for whoever draws with it next.
    if (spriteDisplaceMaterial) spriteDisplaceMaterial->SetFloat("_EffectAmount", displaceEffectAmount);
}

void Logo::OnTap() {
    if (state == State::Respawning) return;
    ++counter;
    if (counter <= 9) {
        Enlarge();
        // The ratio runs from (5 - 4) / 5 = 0.2 on the fifth tap to 1 on the ninth, giving targets
        // from 0.0002 to 0.001.
        if (counter >= 5) StartDisplacement((counter - 4) / 5.f);
    } else if (counter == 10) {
        Pop();
        counter = 0;
    }
}

void Logo::Enlarge() {
    ZelmLib::CommonSound::CommonSound::PlayFX(push.Get());
    // Growth is added to the scale of this moment, so a tap during the last tween starts from a
    // size in between; nine settled taps from 1 reach 1.45.
    float x = transform().LocalScale().x;
    Tweens::Kill(&transform());
    Tweens::Scale(transform(), x + 0.05f, 0.25f).SetEase(Ease::OutBack);
}

void Logo::StartDisplacement(float ratio) {
    if (image) image->SetMaterial(spriteDisplaceMaterial.Get());
    // Only one displacement may write the material's strength at a time.
    StopSequence(displacement_);
    displacement_ = StartSequence(Displacement(ratio));
}

Sequence Logo::Displacement(float ratio) {
    constexpr float length = 0.5f;
    float target = ratio * displaceEffectAmount;
    for (float t = 0; t < length; t += Time::DeltaTime()) {
        if (spriteDisplaceMaterial) spriteDisplaceMaterial->SetFloat("_EffectAmount", target * (t / length));
        co_await NextFrame{};
    }
    // The loop ends before t / length is written as 1, so the exact target is set here.
    if (spriteDisplaceMaterial) spriteDisplaceMaterial->SetFloat("_EffectAmount", target);
}

void Logo::Pop() {
    ZelmLib::CommonSound::CommonSound::PlayFX(pop.Get());
    if (image) image->SetEnabled(false);
    if (popParticles) popParticles->Play();
    StartSequence(Respawn());
}

Sequence Logo::Respawn() {
    state = State::Respawning;
    co_await WaitSeconds{2};
    Restore();
}

void Logo::Restore() {
    StopAllSequences();
    state = State::Idle;
    if (image) {
        image->SetEnabled(true);
        image->SetMaterial(spriteDefaultMaterial.Get());
        image->SetColor(Color{1, 1, 1, 0});
        Tweens::Kill(image.Get());
        Tweens::Fade(*image, 1.f, 0.05f);
    }
    Tweens::Kill(&transform());
    // Starts below full size whatever the taps had added, so the tween to 1 reads as a small
    // bounce.
    transform().SetLocalScale({0.85f, 0.85f, 0.85f});
    Tweens::Scale(transform(), 1.f, 0.25f).SetEase(Ease::OutBack);
}

} // namespace Home
