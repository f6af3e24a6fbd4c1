/*
 * Makes an RSA key and a certificate in memory with OpenSSL, signs the certificate with that same
 * key and writes both as PEM. Owning pointers release the OpenSSL objects and files on each early
 * return. Nothing is written until the signing has worked, so a failure before that leaves
 * existing files as they were.
 */
#include "houseads/server/tls_certificate.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace hv::houseads {
namespace {

// Wraps a C free function as a deleter type, so the unique_ptr needs no stored function pointer.
template <auto Free>
struct Deleter {
    template <typename T>
    void operator()(T* p) const {
        Free(p);
    }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509_free>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;

// Takes the oldest error from OpenSSL's queue; with an empty queue the reason stays "unknown".
bool Fail(std::string* error, const std::string& what) {
    if (error) {
        char reason[256] = "unknown";
        if (const unsigned long code = ERR_get_error()) ERR_error_string_n(code, reason, sizeof reason);
        *error = what + ": " + reason;
    }
    return false;
}

// unique_ptr skips its deleter for null, so a failed fopen does not reach fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool MakeSelfSignedCertificate(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                               int days, std::string* error) {
    KeyPtr key(EVP_RSA_gen(2048));
    if (!key) return Fail(error, "cannot make a key");
    CertPtr cert(X509_new());
    if (!cert) return Fail(error, "cannot make a certificate");
    // The version field counts from zero: 2 means X.509 version 3, which the extensions below
    // need.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(std::time(nullptr)));
    // Starting an hour in the past lets a client whose clock runs slightly behind accept the
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 60L * 60 * 24 * days);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                               -1, -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate requires.
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    const char* extensions[][2] = {{"subjectAltName", "DNS:localhost,IP:127.0.0.1"},
                                   {"basicConstraints", "critical,CA:TRUE"},
                                   {"keyUsage", "critical,digitalSignature,keyEncipherment,keyCertSign"}};
    for (const auto& [extName, value] : extensions) {
        // X509_add_ext stores a copy, so the extension is still freed here at the end of each
        // turn.
        ExtPtr ext(X509V3_EXT_conf(nullptr, &ctx, extName, value));
        if (!ext || !X509_add_ext(cert.get(), ext.get(), -1))
            return Fail(error, std::string("cannot add ") + extName);
    }
    // The signature covers all the fields and extensions, so signing has to come after the last of
    // them.
    if (!X509_sign(cert.get(), key.get(), EVP_sha256())) return Fail(error, "cannot sign the certificate");

    // The key is created unreadable to others before anything is written into it.
    const mode_t old = umask(077);
    std::unique_ptr<std::FILE, FileCloser> keyOut(std::fopen(keyFile.c_str(), "wb"));
    // The mask applies to the whole process, so it is restored at once, before any return and
    // before the certificate file is created.
    umask(old);
    if (!keyOut) return Fail(error, "cannot write " + keyFile.string());
    if (!PEM_write_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr))
        return Fail(error, "cannot write " + keyFile.string());
    std::unique_ptr<std::FILE, FileCloser> certOut(std::fopen(certFile.c_str(), "wb"));
    if (!certOut || !PEM_write_X509(certOut.get(), cert.get()))
        return Fail(error, "cannot write " + certFile.string());
    return true;
}

}  // namespace hv::houseads
