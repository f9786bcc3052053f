/*
 * Creates spawnedAmount leaves around each child marker, looking for a spot that is clear of the
 * blocking layers. One running index spans all markers and decides which leaves use the variation
 * prefab. Each leaf is made under a temporary holder that already has the final position and
 * angle, then handed to the common parent.
 */
#include "Game/Leaf/LeafageSpawner.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneLoader.h"

using namespace Engine;

void LeafageSpawner::Reflect(Archive& ar) {
    ar("parent", parent);
    ar("leafPrefab", leafPrefab);
    ar("leafPrefabVariation", leafPrefabVariation);
    ar("spawnOutOfLayers", spawnOutOfLayers);
    ar("spawnedAmount", spawnedAmount);
    ar("variationEveryNth", variationEveryNth);
}

void LeafageSpawner::OnCreate() {
    for (int m = 0; m < transform().ChildCount(); ++m) {
        Transform* marker = transform().GetChild(m);
        for (int n = 0; n < spawnedAmount; ++n) {
            // With variationEveryNth at 9, indices 0, 9 and 18 take the variation, so the very
            // first leaf does too. At 5 leaves per marker, index 9 is the last leaf of the second
            // marker. Zero or a negative value turns variations off and keeps the modulo from
            // dividing by zero.
            bool variation = !leafPrefabVariation.empty() && variationEveryNth > 0 && indexer % variationEveryNth == 0;
            const std::string& path = variation ? leafPrefabVariation : leafPrefab;
            Vec3 base = marker->Position();
            Vec3 pos = base;
            bool free = false;
            // Up to ten random tries within half a unit of the marker on each axis. If all are
            // blocked, the last position is used anyway, after a warning, so crowding does not
            // reduce the number of leaves.
            for (int attempt = 0; attempt < 10 && !free; ++attempt) {
                pos = base + Vec3{Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f), 0};
                free = Physics2D::OverlapCircle({pos.x, pos.y}, 0.1f, spawnOutOfLayers) == nullptr;
            }
            if (!free)
                Log::Warning("Problems spawning Leaf into non-blocked space around " + marker->gameObject().Name());
            float angle = Random::Range(-180.f, 180.f);
            // The leaf takes its spawn point on creation, so it is made in place under a holder
            // and then moved under the parent.
            GameObject* holder = gameObject().world().CreateObject("LeafSpawnPoint");
            holder->transform().SetPosition(pos);
            holder->transform().SetRotation(Quaternion::Euler(0, 0, angle));
            GameObject* leaf = SceneLoader::Instantiate(path, &holder->transform());
            if (leaf)
                leaf->transform().SetParent(parent.Get(), true);
            else
                Log::Warning("LeafageSpawner: cannot instantiate " + path);
            // Must come after the reparenting, while the leaf no longer hangs under the holder.
            gameObject().world().Destroy(holder);
            ++indexer;
        }
    }
}

KELO_REGISTER_TYPE(LeafageSpawner);
