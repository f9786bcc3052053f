#pragma once
#include <string>

/// A test CA and server certificates made with OpenSSL when the tests start, written as PEM files
/// into a fresh temporary folder. Nothing here is ever committed: every run makes its own keys.
struct TestCertificates {
    std::string dir;
    std::string caFile;                      // the CA the client is told to trust
    std::string goodCert, goodKey;           // localhost / 127.0.0.1, signed by the CA
    std::string unknownCaCert, unknownCaKey; // right names, signed by a CA nobody trusts
    std::string wrongHostCert, wrongHostKey; // signed by the CA, for another host name
    std::string expiredCert, expiredKey;     // signed by the CA, expired yesterday

    /// Made once per test program.
    static const TestCertificates& Get();
};
