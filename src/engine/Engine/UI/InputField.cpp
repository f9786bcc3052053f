/*
 * Edits UTF-8 text with a caret counted in letters, which is turned into byte offsets for each
 * change. Activation stores the starting text and the frame number, then OnFrame applies keys
 * until something leads to EndEdit. Edits and SetText both pass through Changed, which updates the
 * display before telling listeners.
 */
#include "Engine/UI/InputField.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/UI/EventSystem.h"

namespace Engine {

KELO_REGISTER_TYPE(InputField)
    .Op("SetText", &InputField::SetText)
    .Op("Select", &InputField::Select)
    .Op("ActivateInputField", &InputField::ActivateInputField)
    .Op("SetInteractable", &InputField::SetInteractable);

namespace {
// UTF-8 bytes after the first of a letter have the form 10xxxxxx. "é" is C3 A9: only A9 matches,
// so it counts as one letter.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
int Letters(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}
/// Byte offset of the letter at index (or the end).
size_t ByteOf(const std::string& s, int index) {
    // In "aéb", indices 0, 1 and 2 give bytes 0, 1 and 3; index 3 gives the size, 4.
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        if (n == index) return i;
        ++n;
    }
    return s.size();
}
} // namespace

void InputField::Reflect(Archive& ar) {
    Selectable::Reflect(ar);
    ar("text", text_);
    ar("masked", masked_);
    ar("characterLimit", characterLimit_);
    ar("textComponent", textComponent_);
    ar("placeholder", placeholder_);
    ar("onEndEdit", onEndEdit);
    ar("onSubmit", onSubmit);
    ar("onValueChanged", onValueChanged);
}

void InputField::SetText(const std::string& t) {
    std::string v = t;
    // Zero means no limit. The cut falls between letters, so "aéb" limited to 2 keeps the three
    // bytes of "aé".
    if (characterLimit_ > 0 && Letters(v) > characterLimit_) v.resize(ByteOf(v, characterLimit_));
    // Equal text raises no event, so a listener that sets the same value again does not loop.
    if (v == text_) return;
    text_ = v;
    if (caret_ > Letters(text_)) caret_ = Letters(text_);
    Changed();
}

std::string InputField::DisplayText() const { return masked_ ? std::string(Letters(text_), '*') : text_; }

void InputField::Refresh() {
    if (auto* t = textComponent_.Get()) t->SetText(DisplayText());
    if (auto* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::Changed() {
    Refresh();
    onValueChanged.Invoke();
    valueChanged.Invoke(text_);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void InputField::OnDisable() {
    if (focused_) EndEdit(false);
    Selectable::OnDisable();
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || focused_) return;
    // Selecting first deselects the previous element, which ends the edit of another field.
    if (!IsSelected()) Select();
    focused_ = true;
    original_ = text_;
    caret_ = Letters(text_);
    activatedFrame_ = Time::FrameCount();
}

void InputField::DeactivateInputField() {
    if (focused_) EndEdit(false);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnDeselect() {
    if (focused_) EndEdit(false);
}

void InputField::EndEdit(bool submit) {
    // Cleared before the listeners run, so one that deactivates the field or moves the selection
    // does not end the edit twice.
    focused_ = false;
    if (submit) {
        onSubmit.Invoke();
        submitted.Invoke(text_);
    }
    onEndEdit.Invoke();
    endEdited.Invoke(text_);
}

void InputField::OnFrame() {
    if (!focused_) return;
    if (!IsInteractable()) {
        EndEdit(false);
        return;
    }
    // The keys that started the edit (a submit or a click) do not also edit.
    if (activatedFrame_ == Time::FrameCount()) return;
    if (Platform::BackButtonPressed()) {
        // Restoring the text raises the value-changed events if it differs, before the end-edit
        // ones.
        SetText(original_);
        EndEdit(false);
        return;
    }
    if (Keyboard::GetKeyDown("Return") || Keyboard::GetKeyDown("Keypad Enter")) {
        EndEdit(true);
        return;
    }
    std::string typed = Keyboard::Text();
    std::erase_if(typed, [](char c) { return c == '\n' || c == '\r' || c == '\t'; });
    if (!typed.empty()) {
        // With a limit of 5 and 3 letters present there is room for 2, so typing "abc" inserts
        // "ab".
        int room = characterLimit_ > 0 ? characterLimit_ - Letters(text_) : Letters(typed);
        if (room > 0) {
            if (Letters(typed) > room) typed.resize(ByteOf(typed, room));
            text_.insert(ByteOf(text_, caret_), typed);
            caret_ += Letters(typed);
            Changed();
        }
    }
    int len = Letters(text_);
    if (Keyboard::GetKeyDown("Backspace") && caret_ > 0) {
        // Removes every byte of the letter before the caret, since dropping one byte would break a
        // multi-byte letter.
        size_t from = ByteOf(text_, caret_ - 1), to = ByteOf(text_, caret_);
        text_.erase(from, to - from);
        --caret_;
        Changed();
    } else if (Keyboard::GetKeyDown("Delete") && caret_ < len) {
        size_t from = ByteOf(text_, caret_), to = ByteOf(text_, caret_ + 1);
        text_.erase(from, to - from);
        Changed();
    }
    if (Keyboard::GetKeyDown("Left") && caret_ > 0) --caret_;
    // Counted again because the deletion above may have shortened the text.
    if (Keyboard::GetKeyDown("Right") && caret_ < Letters(text_)) ++caret_;
    if (Keyboard::GetKeyDown("Home")) caret_ = 0;
    if (Keyboard::GetKeyDown("End")) caret_ = Letters(text_);
}

} // namespace Engine
