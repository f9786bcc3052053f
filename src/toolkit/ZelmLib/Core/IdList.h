/*
 * Wraps a vector of ids that is also open to direct access, so the duplicate check applies only to
 * ids that come in through Add.
 */
#pragma once
#include "Engine/Reflection/Archive.h"
#include <string>
#include <vector>

namespace ZelmLib::Core {

/// A list of string ids, duplicates allowed.
class IdList {
public:
    IdList() = default;
    // Ids are taken as given, repeats included.
    explicit IdList(std::vector<std::string> ids) : items(std::move(ids)) {}

    // Edits through this reference bypass Add's check and its logging.
    std::vector<std::string>& Items() { return items; }
    void SetItems(std::vector<std::string> ids) { items = std::move(ids); }
    void Add(const std::string& id, bool allowMultipleOccurences);
    bool Contains(const std::string& id) const;
    int CountOccurences(const std::string& id) const;
    void Remove(const std::string& id);
    /// Throws std::out_of_range for an index outside the list.
    const std::string& GetItem(int index) const { return items.at(static_cast<size_t>(index)); }
    int Count() const { return static_cast<int>(items.size()); }
    // Add and Remove put this fixed text in their messages, so the log does not show the contents.
    std::string ToString() const { return "IdList"; }

    void Reflect(Engine::Archive& ar) { ar("items", items); }

    std::vector<std::string> items;
};

} // namespace ZelmLib::Core
