#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Net/HttpResult.h"
#include "Orbelin/Network/Data/RequestData.h"
#include "Orbelin/Network/Data/ResponseData.h"
#include "Orbelin/Tools/Coder.h"
#include <functional>
#include <string>

namespace Orbelin::Network {

/// The base of the six service components: builds and sends one operation's envelope, and turns
/// its outcome into the operation's event. Every request that is sent ends in exactly one event,
/// raised from the frame's network poll.
class ServiceBase : public Engine::Behaviour {
public:
    virtual std::string Service() const { return ""; }
    /// The master switch (without a framework or its configuration the services count as off).
    static bool NetworkServicesEnabled();

    /// Sends one envelope; the handler is called from the network poll.
    void Request(const std::string& targetURI, const Data::RequestData& data,
                 std::function<void(const Engine::HttpResult&)> handler) const;

protected:
    /// Runs one operation: read decides success from the result record (and makes the success
    /// side effects); failed runs on every failure that is not the server's own verdict.
    template <class Hub>
    void Call(const std::string& targetURI, const Data::RequestData& data, const char* networkText,
              std::function<void(const Data::ResponseData&, typename Hub::Response&)> read,
              std::function<void()> failed = {}) const {
        std::string op = Service() + "." + targetURI;
        Request(targetURI, data, [op, networkText, read, failed](const Engine::HttpResult& r) {
            using Res = typename Hub::Response;
            using St = decltype(Res{}.eventStatus);
            Res res;
            res.code = r.code;
            if (!r.transportOk) {
                res.eventStatus = static_cast<St>(2);
                res.status = networkText;
                res.error = r.error;
                if (failed) failed();
            } else if (r.code >= 400) {
                res.eventStatus = static_cast<St>(3);
                res.status = "Http error";
                res.error = "HTTP " + std::to_string(r.code);
                if (failed) failed();
            } else {
                try {
                    Data::ResponseData item = Data::ResponseData::Item(r.body);
                    currentBody_ = &r.body;
                    read(item, res);
                    currentBody_ = nullptr;
                } catch (const std::runtime_error& e) { // the reader's and the Base64 decoder's
                    currentBody_ = nullptr;
                    res = Res{};
                    res.code = r.code;
                    res.eventStatus = static_cast<St>(1);
                    res.status = "Invalid response";
                    res.error = e.what();
                    // Which answer and why, never what it said.
                    Engine::Log::Warning(Engine::Format("{0}: the answer cannot be read (HTTP {1}, {2} bytes): {3}", op,
                                                        r.code, r.body.size(), e.what()));
                    if (failed) failed();
                }
            }
            Hub::InvokeEvent(static_cast<typename Hub::Type>(0), res);
        });
    }
    /// The answer's text while a reader runs (getAppConfig keeps it whole).
    static const std::string& CurrentBody() {
        static const std::string none;
        return currentBody_ ? *currentBody_ : none;
    }
    /// The usual verdict: "ERROR" fails, anything else succeeds; status is the server's.
    template <class Res> static bool StatusVerdict(const Data::ResponseData& item, Res& res) {
        using St = decltype(Res{}.eventStatus);
        res.status = item.Text("status").value_or("");
        bool ok = res.status != "ERROR";
        res.eventStatus = ok ? St::Ok : St::Error;
        return ok;
    }

private:
    static inline const std::string* currentBody_ = nullptr;
};

} // namespace Orbelin::Network
