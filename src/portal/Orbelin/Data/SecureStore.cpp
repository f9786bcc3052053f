#include "Orbelin/Data/SecureStore.h"
#include <map>

namespace Orbelin::Data {

namespace {
class MemoryBackend : public SecureStore::Backend {
public:
    std::optional<std::string> Get(const std::string& key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void Set(const std::string& key, const std::string& value) override { values_[key] = value; }
    void Delete(const std::string& key) override { values_.erase(key); }
    bool Persistent() const override { return false; }

private:
    std::map<std::string, std::string> values_;
};

std::unique_ptr<SecureStore::Backend>& Current() {
    static std::unique_ptr<SecureStore::Backend> b = std::make_unique<MemoryBackend>();
    return b;
}
} // namespace

std::optional<std::string> SecureStore::Get(const std::string& key) { return Current()->Get(key); }
void SecureStore::Set(const std::string& key, const std::string& value) { Current()->Set(key, value); }
void SecureStore::Delete(const std::string& key) { Current()->Delete(key); }
bool SecureStore::Persistent() { return Current()->Persistent(); }

void SecureStore::SetBackend(std::unique_ptr<Backend> backend) {
    Current() = backend ? std::move(backend) : std::make_unique<MemoryBackend>();
}

} // namespace Orbelin::Data
