#pragma once
#include "Engine/Assets/DataAsset.h"
#include "Flow/IntermezzoSO.h"
#include "Flow/LevelSO.h"
#include <string>
#include <vector>

/// The walkthrough (the order levels are played, unlocked and shown on the map) and the bonus level.
class GameConfigSO : public Engine::DataAsset {
public:
    struct WalkthroughItem {
        Engine::AssetRef<LevelSO> levelDef;
        Engine::AssetRef<IntermezzoSO> followingIntermezzo;
        /// Object template path of the milestone placed after this item's entry ("" for none).
        std::string milestonePrefab;
        void Reflect(Engine::Archive& ar) {
            ar("levelDef", levelDef);
            ar("followingIntermezzo", followingIntermezzo);
            ar("milestonePrefab", milestonePrefab);
        }
    };

    void Reflect(Engine::Archive& ar) override {
        ar("walkthrough", walkthrough);
        ar("bonusLevel", bonusLevel);
    }
    void OnLoaded() override;

    /// Null for an empty walkthrough (reported as an error when the configuration loads).
    LevelSO* FirstLevel() const;
    LevelSO* LastLevel() const;
    IntermezzoSO* GetFollowingIntermezzo(const LevelSO* levelDef) const;
    /// The next walkthrough level; the bonus level after the last one; null (with a warning) for a
    /// level outside the walkthrough.
    LevelSO* GetNextLevel(const LevelSO* levelDef) const;

    std::vector<WalkthroughItem> walkthrough;
    Engine::AssetRef<LevelSO> bonusLevel;
};
