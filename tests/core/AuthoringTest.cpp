/*
 * Checks what content authors are told when their JSON does not fit the registered types, along
 * with how types get their names and how whole files are read. The small assets and behaviours
 * defined here list their fields in Reflect, and the registration macros make them known by name
 * before the tests run. A typical test writes files to a temporary asset folder, starts a
 * LogCapture, builds a scene or loads an asset, then compares the exact message and how often it
 * was logged. Faults in single fields are warnings, so the tests also check that the load succeeds
 * and the correct fields are applied.
 */
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Assets/DataAsset.h"
#include "Engine/Assets/ReadWholeFile.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/FieldCheck.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneLoader.h"
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

using namespace Engine;

namespace {

class NoteAsset : public DataAsset {
public:
    void Reflect(Archive& ar) override { ar("text", text); }
    std::string text;
};
// Stands in for an asset of the wrong kind: LampSwitch::note accepts a NoteAsset, so a reference
// to one of these is refused.
class ToneAsset : public DataAsset {
public:
    void Reflect(Archive& ar) override { ar("pitch", pitch); }
    float pitch = 0;
};
class Lamp : public Behaviour {
public:
    void Reflect(Archive& ar) override { ar("brightness", brightness); }
    float brightness = 1;
};
// Holds an object reference, an asset reference and a plain number, so one component can show both
// kinds of mismatched reference as well as a misspelt field.
class LampSwitch : public Behaviour {
public:
    void Reflect(Archive& ar) override {
        ar("lamp", lamp);
        ar("note", note);
        ar("delay", delay);
    }
    Handle<Lamp> lamp;
    AssetRef<NoteAsset> note;
    float delay = 0;
};
// Has no registration of its own. The tests offer it under names already taken and expect a
// refusal, and TypeName() then falls back to the class name.
class Unlisted : public Behaviour {};
class SecondName : public Behaviour {};

} // namespace

// A name or a type can be registered once per program, so no other type linked into this test
// binary may use these names.
KELO_REGISTER_TYPE(NoteAsset);
KELO_REGISTER_TYPE(ToneAsset);
KELO_REGISTER_TYPE(Lamp);
KELO_REGISTER_TYPE(LampSwitch);
// Registered under a name that is not its class name: the name comes from the registration.
KELO_REGISTER_TYPE_AS(SecondName, "ShownAsThis");

TEST(TypeNames, ComeFromTheRegistrationAndATakenNameOrTypeIsRefused) {
    SecondName s;
    EXPECT_EQ(s.TypeName(), "ShownAsThis");
    Lamp lamp;
    EXPECT_EQ(lamp.TypeName(), "Lamp");
    Unlisted u;
    EXPECT_EQ(u.TypeName(), "Unlisted") << "an unregistered type is named after its class";

    try {
        // The name is taken here, while in the next attempt the type is. Both directions must be
        // refused, or lookups by name and by type could disagree.
        TypeRegistry::Register("Lamp", typeid(Unlisted));
        ADD_FAILURE() << "a second type under a taken name was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("'Lamp' is registered twice"), std::string::npos) << e.what();
    }
    try {
        TypeRegistry::Register("LampAgain", typeid(Lamp));
        ADD_FAILURE() << "one type under a second name was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("registered twice"), std::string::npos) << e.what();
    }
    // The refused registrations changed nothing.
    EXPECT_EQ(TypeRegistry::Find("Lamp")->type, std::type_index(typeid(Lamp)));
    EXPECT_EQ(TypeRegistry::Find("LampAgain"), nullptr);
    EXPECT_EQ(TypeRegistry::NameOf(typeid(Lamp)), "Lamp");
}

TEST(TypeNamesDeathTest, AStaticDoubleRegistrationStopsTheProgramWithTheName) {
    // A throw out of a static initialiser terminates, as it does out of this noexcept function.
    auto registerAtStartUp = []() noexcept { ::Engine::TypeRegistration<Unlisted> again("LampSwitch"); };
    // The statement runs in a child process, so the termination does not end this one and its
    // registry stays unchanged. The text is matched against what the child writes to standard
    // error.
    EXPECT_DEATH(registerAtStartUp(), "'LampSwitch' is registered twice");
}

TEST(AuthoringWarnings, UnknownFieldsAreLoggedWithFileObjectComponentAndField) {
    TestSupport::TempAssets assets;
    // A template fault is reported against the template; an override's against the scene using it.
    assets.Write("templates/Lamp.json", R"({"objects":[{"name":"Lamp","components":[
        {"type":"Lamp","id":2,"brightnes":3}]}]})");
    World w;
    w.MakeCurrent();
    // Capturing starts before the build, because the messages are logged while the objects are
    // being made.
    LogCapture log;
    auto doc = Json::parse(R"({"objects":[
        {"id":1,"name":"Switch","components":[{"type":"LampSwitch","id":5,"enabled":true,"dealy":2,"delay":1}]},
        {"template":"templates/Lamp","name":"Left","overrides":{"Lamp":{"brightness":2,"brigthness":4}}},
        {"template":"templates/Lamp","name":"Right"}]})");
    std::vector<GameObject*> roots;
    // The scene name only labels the messages here: the document is passed in already parsed, and
    // no scenes/Hall.json is written.
    ASSERT_TRUE(SceneLoader::Build(doc, "scenes/Hall.json", w, nullptr, roots));
    ASSERT_EQ(roots.size(), 3u);

    EXPECT_EQ(log.Count("scenes/Hall.json: object 'Switch': component 'LampSwitch': unknown field 'dealy'"), 1)
        << log.Dump();
    EXPECT_EQ(log.Count("scenes/Hall.json: object 'Left': component 'Lamp': unknown field 'brigthness'"), 1)
        << log.Dump();
    EXPECT_EQ(log.Count("templates/Lamp.json: object 'Lamp': component 'Lamp': unknown field 'brightnes'"), 1)
        << "once, though two instances use the template\n"
        << log.Dump();
    EXPECT_EQ(log.Count("unknown field"), 3) << "type, id and enabled are not fields, known fields are known\n"
                                             << log.Dump();
    // An unknown field does not stop its neighbours: "delay" is applied beside "dealy", and the
    // override's "brightness" beside "brigthness".
    EXPECT_FLOAT_EQ(roots[0]->GetComponent<LampSwitch>()->delay, 1.f);
    EXPECT_FLOAT_EQ(roots[1]->GetComponent<Lamp>()->brightness, 2.f);

    // The walk the content test uses finds the same, without building anything.
    auto found = SceneLoader::UnknownFields(doc, "scenes/Hall.json");
    // Two and not three: the scene walk reports the scene's own keys, in document order, while
    // "brightnes" belongs to the template's file.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Text(), "scenes/Hall.json: object 'Switch': component 'LampSwitch': unknown field 'dealy'");
    EXPECT_EQ(found[1].Text(), "scenes/Hall.json: object 'Left': component 'Lamp': unknown field 'brigthness'");
}

TEST(AuthoringWarnings, AReferenceOfTheWrongKindNamesBothTypesReadably) {
    TestSupport::TempAssets assets;
    assets.Write("data/Chime.json", R"({"type":"ToneAsset","pitch":440})");
    World w;
    w.MakeCurrent();
    LogCapture log;
    // Id 1 is the object 'Wall', which has no Lamp, so the reference resolves to something of the
    // wrong type. The asset has no name of its own and is reported under its file name, 'Chime'.
    auto doc = Json::parse(R"({"objects":[{"id":1,"name":"Wall"},
        {"name":"Switch","components":[{"type":"LampSwitch","lamp":{"ref":1},"note":"data/Chime"}]}]})");
    std::vector<GameObject*> roots;
    // References of the wrong kind give warnings, and the build still succeeds.
    ASSERT_TRUE(SceneLoader::Build(doc, "scenes/Hall.json", w, nullptr, roots));
    EXPECT_TRUE(log.ContainsPart(LogLevel::Warning, "field 'lamp': expected a Lamp, got a GameObject 'Wall'"))
        << log.Dump();
    EXPECT_TRUE(log.ContainsPart(LogLevel::Warning,
                                 "field 'note': asset 'data/Chime': expected a NoteAsset, got a ToneAsset 'Chime'"))
        << log.Dump();
}

TEST(AuthoringWarnings, DataAssetsReportUnknownFieldsAndAreReadOncePerRun) {
    TestSupport::TempAssets assets;
    assets.Write("data/Hello.json", R"({"type":"NoteAsset","text":"hi","txet":"typo"})");
    // The text stops after the key, so it cannot be parsed.
    assets.Write("data/Broken.json", R"({"type":"NoteAsset", "text": )");
    LogCapture log;
    auto* hello = AssetDatabase::Get().Load<NoteAsset>("data/Hello");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->text, "hi");
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "data/Hello.json: object 'Hello': asset type 'NoteAsset': unknown field 'txet'"))
        << log.Dump();

    // Every reference to a broken asset fails, but its file is read and reported once.
    for (int i = 0; i < 3; ++i) {
        std::string error;
        // Each caller gets a null result and the reason, even though the log gains a line for the
        // first attempt only.
        EXPECT_EQ(AssetDatabase::Get().Load<NoteAsset>("data/Broken", error), nullptr);
        EXPECT_EQ(error, "asset 'data/Broken' could not be read");
    }
    EXPECT_EQ(log.Count("data/Broken.json:"), 1) << log.Dump();
}

TEST(AuthoringWarnings, FieldsReadOnlyWhenPresentAreStillKnown) {
    // The line renderer also takes one "color" for both ends; it reads it only when it is there.
    const auto& fields = TypeRegistry::FieldNames("LineRenderer");
    EXPECT_NE(std::find(fields.begin(), fields.end(), "color"), fields.end());
    EXPECT_NE(std::find(fields.begin(), fields.end(), "startColor"), fields.end());
    // The last argument lists keys that are allowed without being fields, as "type" is here.
    EXPECT_TRUE(
        FieldCheck::UnknownKeys("LineRenderer", Json::parse(R"({"type":"LineRenderer","color":"#ffffff"})"), {"type"})
            .empty());
}

TEST(ReadWholeFile, ReadsEveryByteOrSaysItCouldNot) {
    TestSupport::TempAssets assets;
    // The NUL is added as a char because a string built from a literal would end there. The CR LF
    // pair would show up any newline translation, and 0xff is not valid UTF-8, so the bytes must
    // pass through unchanged.
    const std::string bytes = std::string("line\r\nnul:") + '\0' + "\xff end";
    assets.Write("bytes.bin", bytes);
    std::string out = "stale";
    EXPECT_TRUE(ReadWholeFile(assets.Path("bytes.bin"), out));
    EXPECT_EQ(out, bytes);
    assets.Write("empty.txt", "");
    EXPECT_TRUE(ReadWholeFile(assets.Path("empty.txt"), out));
    EXPECT_EQ(out, "");
    out = "stale";
    EXPECT_FALSE(ReadWholeFile(assets.Path("missing.txt"), out));
    // A failed read also clears the output, so a caller cannot mistake the old text for the file's
    // contents.
    EXPECT_EQ(out, "");
    EXPECT_FALSE(ReadWholeFile(assets.Path(), out)) << "a folder is not a file";
}
