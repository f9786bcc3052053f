/*
 * Checks the building blocks that game objects use to talk to each other: event channels, id-based
 * mediators, runtime sets, observable variables, a serialisable dictionary, an id list and
 * callback lists. For channels, handlers append their names to a list, a raise runs them, and the
 * list then shows who ran and in which order. The remaining tests work on small local objects and
 * check values, notifications, exceptions and log text. Where listeners or set items live in a
 * world, that world is cleared while the channel or set they registered with still exists.
 */
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/Json.h"
#include "ZelmLib/Core/EventMediator.h"
#include "ZelmLib/Core/EventSO.h"
#include "ZelmLib/Core/EventSOListener.h"
#include "ZelmLib/Core/IdList.h"
#include "ZelmLib/Core/SerializableDictionary.h"
#include "ZelmLib/SORuntimeSets/TransformRuntimeSetItem.h"
#include "ZelmLib/SORuntimeSets/TransformRuntimeSetSO.h"
#include "ZelmLib/Variables/BoolSO.h"
#include "ZelmLib/Variables/FloatSO.h"
#include "ZelmLib/Variables/IntSO.h"
#include "ZelmLib/Variables/StringSO.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace ZelmLib::Core;

namespace {

class Channel : public ::testing::Test {
protected:
    // The name appears in the channel's log line. The console is muted because several tests cause
    // errors on purpose; LogCapture still sees them.
    void SetUp() override {
        channel_.SetName("levelLoaded");
        Engine::Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        // channel_ is declared after world_ and so would be destroyed first. Clearing the world
        // here lets the listeners unregister from a channel that is still alive.
        world_.Clear();
        Engine::Log::SetConsoleEnabled(true);
    }
    /// A listener component on its own object, answering with `fn`.
    EventSOListener* Listener(const std::string& name, std::function<void()> fn) {
        auto* go = world_.CreateObject(name);
        // Registration happens when the object becomes active, so it stays inactive until the
        // channel and the response are set.
        go->SetActive(false);
        auto* l = go->AddComponent<EventSOListener>();
        l->eventDef.Set(&channel_);
        l->response.AddListener(std::move(fn));
        go->SetActive(true); // registers
        return l;
    }
    // Owner and name together identify a callback when it is to be removed.
    void Action(const void* owner, const std::string& name, std::function<void()> fn) {
        channel_.RegisterAction(owner, name, std::move(fn));
    }
    Engine::World world_;
    EventSO channel_;
    std::vector<std::string> served_;
};

} // namespace

TEST_F(Channel, ServesListenersNewestFirstThenCallbacksNewestFirst) {
    // The value does not matter; the variable's address serves as the owner's identity.
    int owner = 0;
    Listener("A", [this] { served_.push_back("A"); });
    Listener("B", [this] { served_.push_back("B"); });
    Action(&owner, "C", [this] { served_.push_back("C"); });
    Action(&owner, "D", [this] { served_.push_back("D"); });
    // Listeners come before callbacks as a group, and within each group the latest registration
    // runs first.
    channel_.Raise();
    EXPECT_EQ(served_, (std::vector<std::string>{"B", "A", "D", "C"}));
}

TEST_F(Channel, HandlersRemovingThemselvesOrOthersNeverSkipOrRepeatAnEntry) {
    int owner = 0;
    EventSOListener* b = nullptr;
    Listener("A", [this] { served_.push_back("A"); });
    // b is captured by reference because it is assigned after Listener returns, and the handler
    // reads it later, during the raise.
    b = Listener("B", [this, &b] {
        served_.push_back("B");
        b->gameObject().SetActive(false); // unregisters itself while being served
    });
    Listener("C", [this] { served_.push_back("C"); });
    Action(&owner, "D", [this] { served_.push_back("D"); });
    Action(&owner, "E", [this, &owner] {
        served_.push_back("E");
        // The handler goes on using its captures after removing itself, so this also relies on the
        // running callback staying alive until it returns.
        channel_.UnregisterAction(&owner, "E"); // itself
        channel_.UnregisterAction(&owner, "F"); // one already served
        channel_.UnregisterAction(&owner, "D"); // one still to come
    });
    Action(&owner, "F", [this] { served_.push_back("F"); });
    // Listeners run as C, B, A and callbacks as F, E; D was removed before its turn. Removing B or
    // the already served F shifts the entries, but A still runs once. The second raise finds C and
    // A alone, since B is inactive and D, E and F are gone.
    channel_.Raise();
    EXPECT_EQ(served_, (std::vector<std::string>{"C", "B", "A", "F", "E"}));
    served_.clear();
    channel_.Raise();
    EXPECT_EQ(served_, (std::vector<std::string>{"C", "A"}));
}

TEST_F(Channel, EntriesAddedDuringARaiseWaitForTheNext) {
    int owner = 0;
    Action(&owner, "X", [this, &owner] {
        served_.push_back("X");
        // The count is 1 in the first raise and 2 in the second, so Y is added once. As the newest
        // callback it then runs before X.
        if (channel_.ActionCount() == 1) Action(&owner, "Y", [this] { served_.push_back("Y"); });
    });
    channel_.Raise();
    EXPECT_EQ(served_, std::vector<std::string>{"X"});
    served_.clear();
    channel_.Raise();
    EXPECT_EQ(served_, (std::vector<std::string>{"Y", "X"}));
}

TEST_F(Channel, DuplicatesRunTwiceAndUnknownRemovalsAreIgnored) {
    int owner = 0;
    auto fn = [this] { served_.push_back("C"); };
    // Registering the same owner and name again adds a second entry and does not replace the
    // first.
    Action(&owner, "C", fn);
    Action(&owner, "C", fn);
    channel_.UnregisterAction(&owner, "nope");
    channel_.UnregisterListener(nullptr);
    channel_.Raise();
    EXPECT_EQ(served_.size(), 2u);
    channel_.UnregisterAction(&owner, "C");
    served_.clear();
    channel_.Raise();
    EXPECT_EQ(served_.size(), 1u); // removes the first equal entry only
}

TEST_F(Channel, AFailingHandlerIsLoggedAndTheRaiseGoesOn) {
    int owner = 0;
    Listener("A", [this] { served_.push_back("A"); });
    // The throwing handlers are the newest of their groups, so they run first. A and C can appear
    // in the list only if the raise carries on after each exception.
    Listener("B", [] { throw std::runtime_error("listener broke"); });
    Action(&owner, "C", [this] { served_.push_back("C"); });
    Action(&owner, "D", [] { throw std::runtime_error("callback broke"); });
    Engine::LogCapture log;
    EXPECT_NO_THROW(channel_.Raise());
    EXPECT_EQ(served_, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.ContainsPart(Engine::LogLevel::Error, "listener broke"));
    EXPECT_TRUE(log.ContainsPart(Engine::LogLevel::Error, "callback broke"));
}

TEST_F(Channel, LogsRaisesOnlyWhenAsked) {
    Engine::LogCapture log;
    channel_.Raise();
    EXPECT_EQ(log.Entries().size(), 0u);
    // Logging is off by default; the flag turns it on for this channel alone.
    channel_.logWhenRaised = true;
    channel_.Raise();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "levelLoaded EventSO raised."));
}

TEST_F(Channel, MediatorRunsTheFirstMatchingIdOrLogsTheMissingOne) {
    auto* go = world_.CreateObject("Mediator");
    auto* m = go->AddComponent<EventMediator>();
    m->events.resize(2);
    m->events[0].id = "open";
    m->events[0].eventCallbacks.AddListener([this] { served_.push_back("first"); });
    // The same id twice: the search ends at the first match, so the second entry does not run.
    m->events[1].id = "open";
    m->events[1].eventCallbacks.AddListener([this] { served_.push_back("second"); });
    Engine::LogCapture log;
    m->RaiseMediatorEvent("open");
    EXPECT_EQ(served_, std::vector<std::string>{"first"});
    // Ids are compared with case, so this matches nothing. The error names the id and the object,
    // and no callback runs.
    m->RaiseMediatorEvent("Open");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Event with id Open not defined on Mediator"));
    EXPECT_EQ(served_.size(), 1u);
}

TEST(RuntimeSet, KeepsOneEntryPerItemAndFollowsEnabledItems) {
    Engine::World world;
    ZelmLib::SORuntimeSets::TransformRuntimeSetSO set;
    auto* a = world.CreateObject("a");
    auto* b = world.CreateObject("b");
    // The results report whether the set changed: adding an item twice or removing an absent one
    // gives false and leaves the count alone.
    EXPECT_TRUE(set.Add(&a->transform()));
    EXPECT_FALSE(set.Add(&a->transform()));
    EXPECT_FALSE(set.Remove(&b->transform()));
    EXPECT_EQ(set.Count(), 1);
    // With one item the only valid index is 0, so both the index just past the end and a negative
    // one throw.
    EXPECT_THROW(set.GetItem(1), std::out_of_range);
    EXPECT_THROW(set.GetItem(-1), std::out_of_range);
    // Emptied so that the counts below come from the component alone.
    set.Clear();

    auto* item = b->AddComponent<ZelmLib::SORuntimeSets::TransformRuntimeSetItem>();
    item->runtimeSet.Set(&set);
    item->itemToKeepInRS.Reset(&b->transform());
    // The component was added to an active object before it knew its set. Switching off and on
    // runs its enabling again, now with both references in place.
    b->SetActive(false);
    b->SetActive(true);
    ASSERT_EQ(set.Count(), 1);
    EXPECT_EQ(set.GetItem(0), &b->transform());
    b->SetActive(false);
    EXPECT_EQ(set.Count(), 0);
    b->SetActive(true);
    world.Destroy(b);
    // Destruction takes the item out of the set too, so no pointer to a dead transform stays
    // behind.
    world.EndFrame();
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(set.RuntimeSetType(), std::type_index(typeid(Engine::Transform)));
    // set is declared after world and would be destroyed first, so the world is emptied while the
    // set still exists.
    world.Clear();
}

namespace {
// Counts the notifications caused by a series of writes. V is deduced from the variable alone and
// the element type follows from its Value(), which is why callers can pass a plain braced list.
template <class V> int CountChanges(V& var, const std::vector<typename std::decay_t<decltype(var.Value())>>& writes) {
    int n = 0;
    var.OnDidChange.AddListener([&n] { ++n; });
    for (auto w : writes) var.SetValue(w);
    // The listener refers to the local n, so it must be gone before this function returns.
    var.OnDidChange.Clear();
    return n;
}
} // namespace

TEST(Variables, NotifyOnlyOnEffectiveChanges) {
    ZelmLib::Variables::IntSO i;
    // From the initial 0, the first 5 and the 6 are changes and the repeated 5 is not, so two.
    EXPECT_EQ(CountChanges(i, {5, 5, 6}), 2);
    EXPECT_EQ(i.Value(), 6);

    ZelmLib::Variables::BoolSO b;
    // A new variable is already false, so just the first true counts.
    EXPECT_EQ(CountChanges(b, {false, true, true}), 1);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    ZelmLib::Variables::FloatSO f;
    f.SetValue(1);
    EXPECT_EQ(CountChanges(f, {0.f, -0.f}), 1); // -0 equals 0
    EXPECT_EQ(CountChanges(f, {-0.f}), 0);
    // By floating-point rules NaN differs from itself, so a plain comparison would report both
    // writes. The variable treats NaN as equal to NaN and reports the first alone.
    EXPECT_EQ(CountChanges(f, {nan, nan}), 1); // NaN equals NaN
    EXPECT_TRUE(std::isnan(f.Value()));
    EXPECT_EQ(CountChanges(f, {2.5f}), 1);
}

TEST(Variables, SubscribersSeeTheNewValue) {
    ZelmLib::Variables::IntSO i;
    int seen = -1;
    // Reading the variable inside the handler proves that the value is stored before subscribers
    // are told; otherwise seen would hold the old value.
    i.OnDidChange.AddListener([&] { seen = i.Value(); });
    i.SetValue(42);
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(static_cast<int>(i), 42);
}

TEST(Variables, NullStringNotifiesOnEveryWriteAndNullReferenceIsAnError) {
    ZelmLib::Variables::StringSO s; // no authored value: null
    ASSERT_TRUE(s.IsNull());
    int n = 0;
    s.OnDidChange.AddListener([&n] { ++n; });
    // Setting null notifies even though the string is already null. Ordinary values differ: a
    // repeated one stays silent, as the later writes show.
    s.SetNull();
    EXPECT_EQ(n, 1);
    s.SetValue("");
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(s.IsNull());
    s.SetValue("");
    EXPECT_EQ(n, 2);
    s.SetValue("a");
    EXPECT_EQ(n, 3);

    // Caught by hand because the message is checked too: it has to name the missing argument.
    try {
        ZelmLib::Variables::IntSO::ValueOf(nullptr);
        ADD_FAILURE() << "a missing variable must be an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("varObj"), std::string::npos);
    }
}

TEST(SerializableDictionaryJson, RoundTripsAsTwoListsAndRejectsBadLists) {
    StringIntSerializableDictionary d;
    d.Set("a", 1);
    d.Set("b", 2);
    Engine::Json j = Engine::Json::object();
    // The archive's mode decides the direction, so the same Reflect call first writes the entries
    // to JSON and later reads them back.
    Engine::Archive w(Engine::Archive::Mode::Write, &j);
    d.Reflect(w);
    EXPECT_EQ(j.dump(), R"({"keys":["a","b"],"values":[1,2]})");

    StringIntSerializableDictionary back;
    Engine::Archive r(Engine::Archive::Mode::Read, &j);
    back.Reflect(r);
    EXPECT_EQ(back.Entries(), d.Entries());

    // The two lists are filled directly to imitate bad data. OnAfterDeserialize pairs them by
    // position, so their lengths must match.
    back.keys = {"a", "b"};
    back.values = {1};
    try {
        back.OnAfterDeserialize();
        ADD_FAILURE() << "lists of different length must fail";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "There are 2 keys and 1 values after deserialization. Make sure that both key and value "
                               "types are serializable.");
    }
    // Equal lengths pass the first check, but a repeated key cannot stand for two entries.
    back.keys = {"a", "a"};
    back.values = {1, 2};
    EXPECT_THROW(back.OnAfterDeserialize(), std::invalid_argument);
}

TEST(IdListLog, AddsOnceUnlessRepeatsAreAllowed) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::LogCapture log;
    IdList list;
    // The second argument allows repeats. Without it, another "x" is refused with a log message
    // and the count stays 1.
    list.Add("x", false);
    list.Add("x", false);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(log.Contains("x collected."));
    EXPECT_TRUE(log.Contains("x has already been set as collected in IdList."));
    list.Add("x", true);
    EXPECT_EQ(list.CountOccurences("x"), 2);
    list.Remove("y");
    EXPECT_TRUE(log.Contains("y cannot be removed from IdList. No item of such ID present."));
    // Takes out one of the two entries, not every match.
    list.Remove("x");
    EXPECT_EQ(list.CountOccurences("x"), 1);
    EXPECT_THROW(list.GetItem(3), std::out_of_range);

    std::vector<std::string> ids{"p"};
    // A list can also start from existing ids.
    IdList adopted(ids);
    EXPECT_EQ(adopted.GetItem(0), "p");
    Engine::Log::SetConsoleEnabled(true);
}

// The pit opens at three quarters of the leaves, rounded half to even.
TEST(Thresholds, ThreeQuartersRoundHalfToEven) {
    // 6 leaves give 4.5 and round down to 4, while 10 give 7.5 and round up to 8; rounding halves
    // up would ask for 5 of 6. The factor 0.75 is exact in binary, so the halves are true halves
    // and not rounding errors.
    const std::pair<int, int> cases[] = {{4, 3}, {5, 4}, {6, 4}, {10, 8}, {2, 2}, {1, 1}, {0, 0}, {14, 10}};
    for (auto [leaves, needed] : cases) EXPECT_EQ(Engine::Mathf::RoundToInt(leaves * 0.75f), needed) << leaves;
}

TEST(CallbackListCode, AFailingListenerDoesNotStopTheOthers) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::CallbackList list;
    std::vector<int> ran;
    list.AddListener([&] { ran.push_back(1); });
    int owner = 0;
    // The failing listener sits between two working ones, so the result shows that those after it
    // still run. Unlike the event channel, this list runs in the order of adding.
    list.AddListener(&owner, "broken", [] { throw std::runtime_error("handler broke"); });
    list.AddListener([&] { ran.push_back(3); });
    Engine::LogCapture log;
    EXPECT_NO_THROW(list.Invoke());
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.ContainsPart(Engine::LogLevel::Error, "handler broke"));
    // The owner and name given when it was added select this listener; the two others remain.
    list.RemoveListener(&owner, "broken");
    EXPECT_EQ(list.ListenerCount(), 2u);
    Engine::Log::SetConsoleEnabled(true);
}
