#pragma once
#include "Engine/Core/Event.h"
#include "Engine/Reflection/CallbackList.h"
#include "Engine/UI/Selectable.h"
#include "Engine/UI/Text.h"
#include <string>

namespace Engine {

/// One line of typed text. Pressing or submitting it starts editing; while editing it takes typed
/// text, Backspace, Delete, Left, Right, Home and End. Return or keypad Enter submit and end the
/// edit in the same frame as the key (so a listener can check the key); the back button (Escape on
/// desktop) ends it restoring the text it started with; losing the selection ends it. A masked
/// field shows one '*' per letter.
class InputField : public Selectable {
public:
    void Reflect(Archive& ar) override;

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& t);
    bool Masked() const { return masked_; }
    void SetMasked(bool m) { masked_ = m; }
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int n) { characterLimit_ = n < 0 ? 0 : n; }
    Text* TextComponent() const { return textComponent_.Get(); }
    Text* Placeholder() const { return placeholder_.Get(); }
    void SetTextComponent(Text* t) { textComponent_.Reset(t); }
    void SetPlaceholder(Text* t) { placeholder_.Reset(t); }

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    /// Caret position in letters from the start.
    int CaretPosition() const { return caret_; }
    /// What the text component shows (masked when masked).
    std::string DisplayText() const;

    /// Authored entries; code listeners get the text through the events below.
    CallbackList onEndEdit, onSubmit, onValueChanged;
    Event<const std::string&> endEdited, submitted, valueChanged;

    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override { ActivateInputField(); }
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void EndEdit(bool submit);
    void Refresh();
    void Changed();
    std::string text_;
    std::string original_;
    bool masked_ = false;
    int characterLimit_ = 0;
    Handle<Text> textComponent_, placeholder_;
    bool focused_ = false;
    int caret_ = 0;
    long long activatedFrame_ = -1;
};

} // namespace Engine
