// The row of entries: built from the walkthrough, the bonus entry last, milestones between entries.
#include "LevelSelect/EntryBottomMarker.h"
#include "LevelSelect/EntryBottomMarkerPath.h"
#include "LevelSelect/EntryBottomMarkerVertex.h"
#include "LevelSelect/Milestone.h"
#include "LevelSelect/Milestones.h"
#include "LevelSelect/SelectorMovement.h"
#include "map/MapFixture.h"
#include <cmath>

namespace map_test {

TEST_F(MapTest, FiveLevelWalkthroughMakesFiveEntriesOneSpacingApartThenTheBonusEntry) {
    const std::string config = MakeConfig(
        5, true, {{1, "templates/LevelSelect/MilestoneHills"}, {3, "templates/LevelSelect/MilestoneWinter"}});
    SetStates("32100");
    OpenMap(config);
    ASSERT_EQ(row->Count(), 6);
    EXPECT_FLOAT_EQ(row->LevelEntrySpacing(), 6.f); // measured from the anchor in the scene
    for (int i = 0; i < 5; ++i) {
        Entry* e = row->GetEntryByIndex(i);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->Index(), i);
        EXPECT_EQ(e->LevelDef(), M(i + 1));
        EXPECT_FLOAT_EQ(e->HorizontalPosition(), 6.f * static_cast<float>(i)) << i;
        EXPECT_EQ(e->gameObject().Name(), Numbered("Entry (M", i + 1).append(")"));
        EXPECT_EQ(row->GetEntryByLevel(M(i + 1)), e);
    }
    // Every entry is its own object: the copies are not the first entry.
    EXPECT_NE(&row->GetEntryByIndex(1)->gameObject(), &row->GetEntryByIndex(0)->gameObject());
    Entry* bonus = row->GetEntryByIndex(5);
    ASSERT_NE(dynamic_cast<BonusEntry*>(bonus), nullptr);
    EXPECT_EQ(bonus->LevelDef(), bonusLevel);
    EXPECT_FLOAT_EQ(bonus->HorizontalPosition(), 30.f);
    EXPECT_EQ(row->GetEntryByIndex(6), nullptr);
    EXPECT_EQ(row->GetEntryByIndex(-1), nullptr);
    // The bonus level is Pending: its entry is hidden but stays the row's last element.
    EXPECT_FALSE(bonus->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(bonus->IsSelectable());

    Frames(1); // milestones are placed on the map's first frame
    std::vector<float> xs;
    for (Milestone* m : world.FindObjectsOfType<Milestone>()) xs.push_back(m->transform().Position().x);
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_FLOAT_EQ(xs[0], 9.f);  // between entries 1 and 2
    EXPECT_FLOAT_EQ(xs[1], 21.f); // between entries 3 and 4
}

TEST_F(MapTest, MarkersShowNumbersAndPathsByState) {
    const std::string config = MakeConfig(4);
    SetStates("2210");
    OpenMap(config);
    struct Case {
        int index;
        const char* label;
        bool vertex, path;
    } cases[] = {
        {0, "1", true, false}, // the first level: nothing precedes it
        {1, "2", true, true},
        {2, "3", true, true},
        {3, "4", false, false}, // Pending
    };
    for (const Case& c : cases) {
        EntryBottomMarker* marker = row->GetEntryByIndex(c.index)->BottomMarker();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->vertex->labelMesh->Text(), c.label);
        EXPECT_EQ(marker->vertex->Shown(), c.vertex) << c.index;
        EXPECT_EQ(marker->pathFromPrevious->spriteRenderer->Enabled(), c.path) << c.index;
    }
    // "1" is nudged by its offset; other numbers sit at the disc's centre.
    EXPECT_NEAR(row->GetEntryByIndex(0)->BottomMarker()->vertex->labelMesh->transform().LocalPosition().x, -0.06f,
                1e-5f);
    EXPECT_NEAR(row->GetEntryByIndex(2)->BottomMarker()->vertex->labelMesh->transform().LocalPosition().x, 0.f, 1e-5f);
    // A shown path spans the gap between two discs, less the room left around them.
    EntryBottomMarkerPath* path = row->GetEntryByIndex(2)->BottomMarker()->pathFromPrevious.Get();
    EXPECT_NEAR(path->spriteRenderer->Size().x, 6.f - 1.68f, 1e-4f);
    EXPECT_NEAR(path->transform().Position().x, 12.f - (6.f - 0.84f), 1e-4f);
}

TEST_F(MapTest, TwoDigitNumbersSitAtTheDiscsCentre) {
    const std::string config = MakeConfig(11);
    OpenMap(config);
    EntryBottomMarkerVertex* vertex = row->GetEntryByIndex(10)->BottomMarker()->vertex.Get();
    EXPECT_EQ(vertex->labelMesh->Text(), "11");
    EXPECT_EQ(vertex->labelMesh->transform().LocalPosition(), (Vec3{0, 0, 0}));
}

TEST_F(MapTest, AMilestoneStandsHalfwayAtAnySpacing) {
    const std::string config = MakeConfig(4, true, {{2, "templates/LevelSelect/MilestoneHills"}});
    OpenMap(config);
    auto* milestones = world.FindObjectOfType<Milestones>();
    ASSERT_NE(milestones, nullptr);
    milestones->SpawnMilestones(12.f);
    std::vector<Milestone*> spawned = world.FindObjectsOfType<Milestone>();
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_FLOAT_EQ(spawned[0]->transform().Position().x, 30.f);
    EXPECT_FLOAT_EQ(spawned[0]->transform().Position().y, milestones->wrapper->Position().y);
}

TEST_F(MapTest, WithoutABonusLevelTheRowEndsAtTheLastWalkthroughEntry) {
    const std::string config = MakeConfig(3, false);
    SetStates("221");
    OpenMap(config);
    EXPECT_EQ(row->Count(), 3);
    EXPECT_EQ(row->GetEntryByIndex(3), nullptr);
    auto* bonus = world.FindObjectOfType<BonusEntry>(true);
    ASSERT_NE(bonus, nullptr);
    EXPECT_FALSE(bonus->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(bonus->IsSelectable());
    // The selector starts on the furthest accessible level, the last one, and cannot walk past it.
    WaitForInput();
    ASSERT_EQ(selector->CurrentIndex, 2);
    Push(1, 0);
    EXPECT_EQ(log->Count("SelectionChangeAttempt is invalid."), 1);
    EXPECT_EQ(selector->CurrentIndex, 2);
    EXPECT_EQ(log->warnings, std::vector<std::string>{});
}

TEST_F(MapTest, TheShippedMapStandsEightStationsAndTheBonusWithTheirMilestones) {
    OpenShippedMap();
    EXPECT_EQ(row->Count(), 9);
    EXPECT_FLOAT_EQ(row->GetEntryByIndex(8)->HorizontalPosition(), 48.f);
    Seconds(2);
    std::vector<std::pair<float, std::string>> found;
    for (Milestone* m : world.FindObjectsOfType<Milestone>())
        found.emplace_back(m->transform().Position().x, m->label ? m->label->Text() : "");
    std::sort(found.begin(), found.end());
    // The trophy waits until the last level has been finished.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_FLOAT_EQ(found[0].first, 15.f);
    EXPECT_EQ(found[0].second, "Hills");
    EXPECT_FLOAT_EQ(found[1].first, 33.f);
    EXPECT_EQ(found[1].second, "Winter");
    for (Milestone* m : world.FindObjectsOfType<Milestone>())
        EXPECT_TRUE(m->anim->IsInState("Pop") || m->anim->IsInState("Idle")) << m->gameObject().Name();
    EXPECT_EQ(log->warnings, std::vector<std::string>{});
}

TEST_F(MapTest, TheTrophyStandsOnceTheLastLevelIsFinished) {
    struct Case {
        State last;
        size_t milestones;
    } cases[] = {{State::Pending, 2}, {State::Accessible, 2}, {State::Finished, 3}, {State::Completed, 3}};
    for (const Case& c : cases) {
        GameState::SetLevelState(AssetDatabase::Get().Load<LevelSO>("data/levels/Level08"), c.last);
        OpenShippedMap();
        Frames(2);
        EXPECT_EQ(world.FindObjectsOfType<Milestone>().size(), c.milestones) << ToString(c.last);
        CloseMap();
    }
}

} // namespace map_test
