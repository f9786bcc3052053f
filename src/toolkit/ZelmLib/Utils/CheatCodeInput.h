#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/CallbackList.h"
#include <string>
#include <vector>

namespace ZelmLib {

/// Typed cheat codes for testers: each code's callback list runs when its letters (or digits) are
/// typed in a row. A wrong key restarts the code.
class CheatCodeInput : public Engine::Behaviour {
public:
    struct CheatCode {
        /// Kept in upper case; matched through lower-case key names.
        std::string code;
        Engine::CallbackList onCodeEnter;
        int inputIndex = 0;

        /// The next character to type, as a lower-case one-character key name ("" for an empty code).
        std::string CurrentAwaitedChar() const;
        /// Advances; true when the code is now complete.
        bool IncrementIndex();
        void ResetIndex() { inputIndex = 0; }
        void Reflect(Engine::Archive& ar);
    };

    CheatCodeInput();
    void Reflect(Engine::Archive& ar) override;
    void OnFrame() override;

    /// Codes are listened for only in the editor; this build has none, so such codes stay silent.
    bool editorOnly = false;
    std::vector<CheatCode> cheatCodes;
    static inline bool RunningInEditor = false;
};

} // namespace ZelmLib
