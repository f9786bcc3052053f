/*
 * Sends a score to the portal's ranking and asks for the ranking itself. Both operations go
 * through Call and StatusVerdict; SaveRank also hands back the credit from the answer, while
 * GetRanking passes on nothing beyond the verdict.
 */
#include "Orbelin/Network/Services/Ranking.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Orbelin/Network/Events/Ranking_GetRankingEvent.h"
#include "Orbelin/Network/Events/Ranking_SaveRankEvent.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Services::Ranking, "Ranking");

namespace Orbelin::Network::Services {

using Data::ResponseData;
using namespace Orbelin::Network::Events;

void Ranking::GetRanking(const std::optional<std::string>& token) {
    if (!NetworkServicesEnabled()) return;
    Data::RequestData d;
    d.Add("token", token);
    Call<Ranking_GetRankingEvent>(
        "getRanking", d, "Network error",
        [](const ResponseData& item, Ranking_GetRankingEvent::Response& res) { StatusVerdict(item, res); });
}

void Ranking::SaveRank(int slotNumber, int score, const std::optional<std::string>& token) {
    if (!NetworkServicesEnabled()) return;
    Data::RequestData d;
    // The method takes only a slot and a score, so the fields from "time" to "level" go out with
    // the same fixed values on every call.
    d.Add("token", token)
        .Add("slotNumber", slotNumber)
        .Add("score", score)
        .Add("time", 0)
        .Add("finished", false)
        .Add("answer", "")
        .Add("level", 0);
    Call<Ranking_SaveRankEvent>("saveRank", d, "Network error",
                                [](const ResponseData& item, Ranking_SaveRankEvent::Response& res) {
                                    // Credit is read whatever the verdict, but a refused save
                                    // leaves res.credit as it was.
                                    int32_t credit = item.Int("credit");
                                    if (StatusVerdict(item, res)) res.credit = credit;
                                });
}

} // namespace Orbelin::Network::Services
