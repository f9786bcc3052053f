/*
 * Carries the closing of the contest form to the listeners of IntegrativeContainerEvent. On WebGL
 * the answer comes later from the page as text, through ContestFormClosed. Elsewhere
 * ShowContestForm raises the event itself, before it returns, with shown set to false, so
 * listeners must be registered before the form is asked for.
 */
#include "Orbelin/Core/IntegrativeContainer.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Platform/Platform.h"
#include "Orbelin/Events/IntegrativeContainerEvent.h"
#include "Orbelin/Tools/BoolText.h"
#include "Orbelin/Tools/Trace.h"

namespace Orbelin::Core {

void IntegrativeContainer::ShowContestForm(int score) {
    if (Engine::Platform::WebGL()) return; // the web page shows the form and reports its closing
    Tools::Trace::Log(Engine::Format("ShowContestForm( {0} )", score));
    ContestFormClosedEvent(false);
}

void IntegrativeContainer::ContestFormClosed(const std::string& value) {
    // An unreadable word gives an empty result, which is not the same as a parsed false: "false"
    // still raises the event, with shown = false, while "maybe" raises none.
    auto parsed = Tools::BoolText::Parse(value);
    if (!parsed) {
        Engine::Log::Warning("ContestFormClosed: the value is not true or false; it is ignored.");
        return;
    }
    Tools::Trace::Log(Engine::Format("ContestFormClosed( {0} )", *parsed));
    ContestFormClosedEvent(*parsed);
}

void IntegrativeContainer::ContestFormClosedEvent(bool value) {
    Events::IntegrativeContainerEvent::Response response;
    response.status = Events::IntegrativeContainerEvent::Status::Ok;
    response.shown = value;
    Events::IntegrativeContainerEvent::InvokeEvent(Events::IntegrativeContainerEvent::Type::ContestFormClosed,
                                                   response);
}

} // namespace Orbelin::Core
