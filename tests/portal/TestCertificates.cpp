/*
 * Builds a set of X.509 certificates once per process and leaves them on disk as PEM files, so
 * tests can pass around plain paths. The first Get() runs Make(), which creates two self-signed
 * CAs and then walks a table of four leaf certificates: one valid, and three that each differ from
 * it in a single respect. Only paths outlive Make(), since the OpenSSL objects are freed before it
 * returns. A second static removes the folder at normal program exit. If Make() throws, the static
 * stays uninitialised and the next Get() tries again.
 */
#include "TestCertificates.h"
#include <cstdio>
#include <filesystem>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// The caller owns the result and must release it with EVP_PKEY_free.
EVP_PKEY* NewKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) throw std::runtime_error("cannot make a test key");
    return key;
}

// X509_add_ext stores its own copy, so the extension made here is freed straight away.
void AddExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("cannot make a certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A null issuer makes the certificate self-signed: it takes its own name as issuer and signs with
// its own key. Days count from now and may be negative. san is read only when ca is false, so the
// CAs pass null.
X509* NewCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, long notBeforeDays, long notAfterDays,
              const char* san, bool ca, long serial) {
    X509* cert = X509_new();
    // X.509 versions count from zero, so 2 means v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), notBeforeDays * 86400L);
    X509_gmtime_adj(X509_getm_notAfter(cert), notAfterDays * 86400L);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* iss = issuer ? issuer : cert;
    if (ca) {
        AddExt(cert, iss, NID_basic_constraints, "critical,CA:TRUE");
        AddExt(cert, iss, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExt(cert, iss, NID_basic_constraints, "CA:FALSE");
        AddExt(cert, iss, NID_ext_key_usage, "serverAuth");
        AddExt(cert, iss, NID_subject_alt_name, san);
    }
    // "hash" is computed from the public key, so the key must already be set.
    AddExt(cert, iss, NID_subject_key_identifier, "hash");
    // The signature covers all the fields above, so signing comes last.
    if (!X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256())) throw std::runtime_error("cannot sign");
    return cert;
}

void WriteCert(const std::string& path, X509* cert) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) throw std::runtime_error("cannot write " + path);
    PEM_write_X509(f, cert);
    std::fclose(f);
}

void WriteKey(const std::string& path, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) throw std::runtime_error("cannot write " + path);
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
}

TestCertificates Make() {
    TestCertificates c;
    // mkdtemp overwrites the X characters in place, which needs a writable array, not a literal.
    char tmpl[] = "/tmp/kelo-portal-certs-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("cannot make a folder for the test certificates");
    c.dir = tmpl;
    auto path = [&](const char* n) { return c.dir + "/" + n; };

    EVP_PKEY* caKey = NewKey();
    X509* ca = NewCert(caKey, "Kelo Test CA", nullptr, nullptr, -1, 30, nullptr, true, 1);
    EVP_PKEY* otherCaKey = NewKey();
    X509* otherCa = NewCert(otherCaKey, "Unknown Test CA", nullptr, nullptr, -1, 30, nullptr, true, 2);

    struct Leaf {
        const char* name;
        X509* issuer;
        EVP_PKEY* issuerKey;
        long from, to;
        const char* san;
        std::string *cert, *key;
    } leaves[] = {
        {"good", ca, caKey, -1, 30, "DNS:localhost,IP:127.0.0.1", &c.goodCert, &c.goodKey},
        {"unknown-ca", otherCa, otherCaKey, -1, 30, "DNS:localhost,IP:127.0.0.1", &c.unknownCaCert, &c.unknownCaKey},
        {"wrong-host", ca, caKey, -1, 30, "DNS:elsewhere.example", &c.wrongHostCert, &c.wrongHostKey},
        {"expired", ca, caKey, -10, -1, "DNS:localhost,IP:127.0.0.1", &c.expiredCert, &c.expiredKey},
    };
    // Leaves get serials 10 to 13, clear of the CAs' 1 and 2.
    long serial = 10;
    for (auto& l : leaves) {
        EVP_PKEY* key = NewKey();
        // The CN is localhost even for wrong-host: host checks use the DNS names in the SAN when
        // there are any, so the SAN alone decides.
        X509* cert = NewCert(key, "localhost", l.issuer, l.issuerKey, l.from, l.to, l.san, false, serial++);
        *l.cert = path((std::string(l.name) + ".pem").c_str());
        *l.key = path((std::string(l.name) + ".key").c_str());
        WriteCert(*l.cert, cert);
        WriteKey(*l.key, key);
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    c.caFile = path("ca.pem");
    WriteCert(c.caFile, ca);
    X509_free(ca);
    X509_free(otherCa);
    EVP_PKEY_free(caKey);
    EVP_PKEY_free(otherCaKey);
    return c;
}

struct Cleanup {
    std::string dir;
    ~Cleanup() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

} // namespace

const TestCertificates& TestCertificates::Get() {
    static TestCertificates certs = Make();
    // Built after certs and so destroyed before it; it holds its own copy of the path.
    static Cleanup cleanup{certs.dir};
    return certs;
}
