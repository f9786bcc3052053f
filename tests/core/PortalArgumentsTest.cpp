/*
 * Runs a table of command lines through App::ParseArguments and checks which portal addresses are
 * accepted, what reaches the config and what the error says.
 */
#include "Engine/App/App.h"
#include "Engine/App/AppConfig.h"
#include <gtest/gtest.h>

using Engine::App;
using Engine::AppConfig;

TEST(PortalArguments, ThePortalIsAHostAndAPort) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        // Expected config values, compared only when the arguments are accepted.
        std::string portal, ca;
    } cases[] = {
        {{"--portal", "127.0.0.1:8443"}, true, "127.0.0.1:8443", ""},
        {{"--portal", "localhost:1", "--portal-ca", "/tmp/ca.pem"}, true, "localhost:1", "/tmp/ca.pem"},
        {{"--portal", "127.0.0.1"}, false, "", ""},
        {{"--portal", ":8443"}, false, "", ""},
        {{"--portal", "127.0.0.1:0"}, false, "", ""},
        {{"--portal", "127.0.0.1:65536"}, false, "", ""},
        {{"--portal", "127.0.0.1:84x3"}, false, "", ""},
        {{"--portal", "evil.example/path:443"}, false, "", ""},
        {{"--portal"}, false, "", ""},
        {{"--portal-ca"}, false, "", ""},
    };
    for (const auto& c : cases) {
        // A fresh config for each case keeps values from an accepted line out of the next one.
        AppConfig config;
        std::string error;
        std::string line;
        for (auto& a : c.args) line += a + " ";
        EXPECT_EQ(App::ParseArguments(c.args, config, error), c.ok) << line << error;
        if (c.ok) {
            EXPECT_EQ(config.portal, c.portal) << line;
            EXPECT_EQ(config.portalCa, c.ca) << line;
        } else {
            // The error must name the option; "--portal" is also part of "--portal-ca", so one
            // search serves both.
            EXPECT_NE(error.find("--portal"), std::string::npos) << line << "-> " << error;
        }
    }
    EXPECT_NE(App::Usage().find("--portal HOST:PORT"), std::string::npos);
}
