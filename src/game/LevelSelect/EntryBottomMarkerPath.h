#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Sequences/Sequence.h"
#include "Engine/Tween/AnimationCurve.h"
#include <functional>

/// The path from the previous station's disc to this one's, grown from its left end.
class EntryBottomMarkerPath : public Engine::Behaviour {
public:
    EntryBottomMarkerPath();
    void Reflect(Engine::Archive& ar) override;
    void Initialize(float spacing);
    void Hide();
    void Show();
    void Introduce(std::function<void()> onComplete);
    void SetRendererLength(float p);
    /// The full width: the spacing less the room left around the two discs.
    float FullLength() const { return levelEntrySpacing - spacingSubtrahend; }

    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
    float preDelay = 2;
    float duration = 1;
    Engine::AnimationCurve progression;
    float spacingSubtrahend = 1.68f;
    float levelEntrySpacing = 0;

private:
    Engine::Sequence IntroduceSequence(std::function<void()>* onComplete);
    std::function<void()> onComplete_;
    Engine::SequenceHandle introduce_;
};
