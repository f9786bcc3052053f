#pragma once
#include "Engine/Reflection/Json.h"
#include "ZelmLib/Variables/ObservableVariableSO.h"
#include <string>

namespace ZelmLib::Variables {

/// A string variable that may also hold null (no value authored, or SetNull). While it holds null,
/// every write notifies, a write of null included.
class StringSO : public ObservableVariableSO<std::string> {
public:
    bool IsNull() const { return isNull_; }
    void SetNull() {
        isNull_ = true;
        value.clear();
        if (OnDidChange.Count() > 0) OnDidChange.Invoke();
    }

protected:
    bool HasValue() const override { return !isNull_; }
    void StoreNonNull() override { isNull_ = false; }
    void ReflectValue(Engine::Archive& ar) override {
        if (ar.Reading()) {
            const Engine::Json* n = ar.Node();
            if (n && n->is_object() && n->contains("value") && !(*n)["value"].is_null()) {
                ar("value", value);
                isNull_ = false;
            }
        } else if (!isNull_ || ar.Listing()) {
            ar("value", value);
        }
    }

private:
    bool isNull_ = true;
};

} // namespace ZelmLib::Variables
