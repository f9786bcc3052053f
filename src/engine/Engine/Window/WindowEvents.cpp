/*
 * Keeps one list of listeners for the whole process, under increasing ids, and calls them in the
 * order they were added.
 */
#include "Engine/Window/WindowEvents.h"
#include <SDL.h>
#include <utility>
#include <vector>

namespace Engine {

namespace {
struct Entry {
    int id;
    WindowEvents::Listener fn;
};
std::vector<Entry>& Listeners() {
    static std::vector<Entry> l;
    return l;
}
int g_nextId = 1;
} // namespace

int WindowEvents::AddListener(Listener listener) {
    int id = g_nextId++;
    Listeners().push_back({id, std::move(listener)});
    return id;
}

void WindowEvents::RemoveListener(int id) {
    auto& l = Listeners();
    for (auto it = l.begin(); it != l.end(); ++it)
        if (it->id == id) {
            l.erase(it);
            return;
        }
}

void WindowEvents::Dispatch(const SDL_Event& e) {
    // A copy: a listener may add or remove listeners.
    auto copy = Listeners();
    // A listener removed during this round is still called in it, and one added waits for the next
    // event.
    for (auto& entry : copy) entry.fn(e);
}

} // namespace Engine
