/*
 * Forwards every call to Engine::SecureStorage and keeps no state of its own, so portal and engine
 * code share one set of keys, and a backend installed here serves both.
 */
#include "Orbelin/Data/SecureStore.h"

namespace Orbelin::Data {

std::optional<std::string> SecureStore::Get(const std::string& key) { return Engine::SecureStorage::Get(key); }
void SecureStore::Set(const std::string& key, const std::string& value) { Engine::SecureStorage::Set(key, value); }
void SecureStore::Delete(const std::string& key) { Engine::SecureStorage::Delete(key); }
bool SecureStore::Persistent() { return Engine::SecureStorage::Persistent(); }
void SecureStore::SetBackend(std::unique_ptr<Backend> backend) {
    Engine::SecureStorage::SetBackend(std::move(backend));
}

} // namespace Orbelin::Data
