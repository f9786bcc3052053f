/*
 * Shows a collected count against a total as text, with one authored colour for each of the levels
 * A, B and C. The widget is rewritten only when the newly formatted string differs from the one it
 * displays.
 */
#include "Game/Dashboard/DashboardCounter.h"
#include "Engine/Core/Format.h"
#include "Engine/Reflection/TypeRegistry.h"

using namespace Engine;

void DashboardCounter::Reflect(Archive& ar) {
    ar("text", text);
    ar("collectedAndTotalFormat", collectedAndTotalFormat);
    ar("colorA", colorA);
    ar("colorB", colorB);
    ar("colorC", colorC);
}

void DashboardCounter::UpdateValue(int collected, int total, Dashboard::ProgressLevel progressLevel) {
    // The format is authored data, never player text, and only ever gets the two numbers.
    std::string value = Format(collectedAndTotalFormat, collected, total);
    // With the default format, 3 and 10 give "3 / 10"; a second call with the same numbers finds
    // equal text and leaves the widget alone.
    if (text && text->GetText() != value) {
        text->SetText(value);
        if (progressLevel != shownLevel) {
            switch (progressLevel) {
            case Dashboard::ProgressLevel::A: text->SetColor(colorA); break;
            case Dashboard::ProgressLevel::B: text->SetColor(colorB); break;
            case Dashboard::ProgressLevel::C: text->SetColor(colorC); break;
            case Dashboard::ProgressLevel::Unset: break;
            }
        }
    }
    shownLevel = progressLevel;
}

KELO_REGISTER_TYPE(DashboardCounter)
    .Op("HighlightCollectedLeavesCountUpdate", &DashboardCounter::HighlightCollectedLeavesCountUpdate);
