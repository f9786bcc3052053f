#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"
#include "ZelmLib/Motion/Orientation.h"
#include <string>

class Leaf;
class PortalVisual;
class PortalCatcher;
class PortalLauncher;
class PortalAudio;

/// One of a linked pair: catches a leaf flying into its mouth, shrinks it, and after the
/// transmission time hands it to the linked portal, which shoots it out of its own mouth.
class Portal : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;

    /// Its catcher took the leaf: pull it in behind the rim, shrink it, pulse, then pass it on.
    void OnCatcherLeafCapture(Leaf* leaf);
    /// The leaf comes out here: back into the wind, launched, grown to full size.
    void TakeOver(Leaf* leaf);

    ZelmLib::Motion::Orientation Orientation() const { return orientation; }
    Portal* LinkedPortal() const { return linkedPortal.Get(); }
    PortalCatcher* Catcher() const { return catcher.Get(); }

    ZelmLib::Motion::Orientation orientation = ZelmLib::Motion::Orientation::Left;
    Engine::Handle<Portal> linkedPortal;
    Engine::Handle<Engine::Transform> flipWrapper;
    Engine::Handle<PortalVisual> visual;
    Engine::Handle<PortalCatcher> catcher;
    float downscaleDuration = 0.5f;
    float timeToTransmit = 0.5f;
    float restorescaleDuration = 0.5f;
    Engine::Handle<PortalLauncher> launcher;
    Engine::Handle<PortalAudio> portalAudio;
    std::string leafInOutSortingLayer;
    int leafInOutSortingLayerOrder = 0;

private:
    Engine::Sequence Transmit(Engine::Handle<Leaf> leaf);
};
