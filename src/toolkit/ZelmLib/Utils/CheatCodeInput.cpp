/*
 * Follows the typed keys through several codes at once. Each code keeps its own inputIndex, and on
 * a frame with a key press OnFrame compares the key with the character that code awaits, then
 * advances or resets it. A completed code runs its callbacks and starts over.
 */
#include "ZelmLib/Utils/CheatCodeInput.h"
#include "Engine/Core/Log.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <cctype>

KELO_REGISTER_TYPE_AS(ZelmLib::CheatCodeInput, "CheatCodeInput");

namespace ZelmLib {

namespace {
std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

std::string CheatCodeInput::CheatCode::CurrentAwaitedChar() const {
    if (inputIndex < 0 || inputIndex >= static_cast<int>(code.size())) return {};
    return std::string(
        1, static_cast<char>(std::tolower(static_cast<unsigned char>(code[static_cast<size_t>(inputIndex)]))));
}

// For "KWOMB" the fifth correct key takes inputIndex from 4 to 5, the code's length, which
// completes it.
bool CheatCodeInput::CheatCode::IncrementIndex() {
    ++inputIndex;
    return inputIndex >= static_cast<int>(code.size());
}

void CheatCodeInput::CheatCode::Reflect(Engine::Archive& ar) {
    ar("code", code);
    ar("onCodeEnter", onCodeEnter);
    if (ar.Reading()) code = Upper(code);
}

CheatCodeInput::CheatCodeInput() {
    // A newly added component offers one code to start from.
    cheatCodes.push_back(CheatCode{"KWOMB", {}, 0});
}

void CheatCodeInput::Reflect(Engine::Archive& ar) {
    ar("editorOnly", editorOnly);
    ar("cheatCodes", cheatCodes);
}

void CheatCodeInput::OnFrame() {
    // Frames without a new key press must stop here, or the reset below would wipe the progress
    // between two keystrokes.
    if ((editorOnly && !RunningInEditor) || !Engine::Keyboard::AnyKeyDown()) return;
    for (auto& c : cheatCodes) {
        std::string awaited = c.CurrentAwaitedChar();
        if (!awaited.empty() && Engine::Keyboard::GetKeyDown(awaited)) {
            if (c.IncrementIndex()) {
                Engine::Log::Info(c.code + " code entered.");
                c.onCodeEnter.Invoke();
                c.ResetIndex();
            }
        } else {
            c.ResetIndex();
        }
    }
}

} // namespace ZelmLib
