/*
 * Sets up a level world for prop tests with one audio source behind both fields of a CommonSound,
 * running on the null audio backend.
 */
#pragma once
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Audio/AudioSource.h"
#include "ZelmLib/CommonSound/CommonSound.h"
#include "level/LevelFixture.h"

namespace props_test {

using namespace level_test;

/// The level fixture with a shared sound player, as every level scene has one.
class PropsTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        AudioEngine::Get().UseNullBackend(32);
        GameObject* sound = world.CreateObject("CommonSound");
        fx = sound->AddComponent<AudioSource>();
        fx->SetPlayOnAwake(false);
        auto* common = sound->AddComponent<ZelmLib::CommonSound::CommonSound>();
        common->audioSourceFX = fx;
        common->audioSourceVO = fx;
    }
    // A missing component fails the test but does not stop it: null is still returned, and a
    // caller that uses it at once dereferences null.
    template <class T> T* Find(GameObject* root) {
        T* c = root->GetComponentInChildren<T>(true);
        EXPECT_NE(c, nullptr);
        return c;
    }
    AudioSource* fx = nullptr;
};

} // namespace props_test
