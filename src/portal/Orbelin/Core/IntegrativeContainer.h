#pragma once
#include <string>

namespace Orbelin::Core {

/// The bridge to the hosting web page; on other platforms the contest form counts as closed at once.
class IntegrativeContainer {
public:
    void ShowContestForm(int score);
    /// From the web page: "true"/"false" (any case); another word is logged and ignored.
    void ContestFormClosed(const std::string& value);
    void ContestFormClosedEvent(bool value);
};

} // namespace Orbelin::Core
