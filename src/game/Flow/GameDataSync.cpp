/*
 * Picks the storage strategy: the factory if one is set, otherwise a new PlayerPrefsGameDataSync.
 */
#include "Flow/GameDataSync.h"
#include "Flow/PlayerPrefsGameDataSync.h"

namespace {
// Created on first use, so it is ready even if called during static initialisation.
std::function<std::unique_ptr<GameDataSync>()>& Factory() {
    static std::function<std::unique_ptr<GameDataSync>()> f;
    return f;
}
} // namespace

std::unique_ptr<GameDataSync> GameDataSync::GetImplementation() {
    if (Factory()) return Factory()();
    return std::make_unique<PlayerPrefsGameDataSync>();
}

void GameDataSync::SetImplementationFactory(std::function<std::unique_ptr<GameDataSync>()> factory) {
    Factory() = std::move(factory);
}
