/*
 * Builds a throwaway certificate authority and server certificate with OpenSSL, and runs a small
 * HTTPS server that presents them. Certificates are filled in, extended and then signed, in that
 * order, since a signature covers everything before it. The server handles one connection at a
 * time on its own thread, reads one request, answers with the fixed status and closes. The test's
 * thread shares only the atomic counter and stop flag with it while it runs.
 */
#include "engine/net/test_tls.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <memory>
#include <stdexcept>

namespace aero::net::testing {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
using Key = std::unique_ptr<EVP_PKEY, PkeyFree>;
using Cert = std::unique_ptr<X509, X509Free>;

void Require(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("making the test certificates failed at ") + what);
    }
}

// Turns OpenSSL's text form of an extension into a real one and appends it. The context carries
// both certificates because some values are computed from them: "hash" from the subject's public
// key, "keyid" from the issuer's key identifier.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Require(ext != nullptr, value);
    // X509_add_ext stores a copy, so this one still has to be freed.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Returns a certificate that is complete except for extensions and signature, which the caller
// adds. A null issuer makes it name itself as issuer.
Cert MakeCert(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* signer) {
    Cert cert(X509_new());
    // Versions count from zero, so 2 means X.509 v3, the first version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // The subject must already be set here, because a self-issued certificate copies its own name.
    X509* signedBy = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signedBy));
    (void)signer;
    return cert;
}

std::string Pem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The data belongs to the BIO and has no terminating zero, so it is copied by length before
    // the BIO is freed.
    std::string text(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return text;
}

std::string Pem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // No cipher is given, so the key is written unencrypted and loads without a password.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return text;
}

}  // namespace

// Both keys are new on each call, so authorities from two calls do not vouch for each other's
// servers even though their names are the same. The authority's private key is not returned, so no
// more certificates can be signed with it later.
TestCertificates MakeCertificates(const std::string& names) {
    Key caKey(EVP_EC_gen("P-256"));
    Key serverKey(EVP_EC_gen("P-256"));
    Require(caKey && serverKey, "key generation");

    Cert ca = MakeCert(caKey.get(), "Aerolancet test authority", 1, nullptr, caKey.get());
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // Must come before the server's authority key identifier below, which is copied from this one.
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    // X509_sign returns the signature's size, or zero on failure.
    Require(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "signing the authority");

    Cert server = MakeCert(serverKey.get(), "test server", 2, ca.get(), caKey.get());
    AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(server.get(), ca.get(), NID_subject_alt_name, names.c_str());
    AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid");
    Require(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "signing the server");

    return {Pem(ca.get()), Pem(server.get()), Pem(serverKey.get())};
}

// The acceptor is built on io, so io must stay declared first: members are destroyed in reverse
// order.
struct TlsTestServer::Impl {
    asio::io_context io;
    ssl::context context{ssl::context::tls_server};
    tcp::acceptor acceptor{io};
};

TlsTestServer::TlsTestServer(const TestCertificates& certificates, int status) : impl_(new Impl) {
    impl_->context.use_certificate_chain(asio::buffer(certificates.serverCertPem));
    impl_->context.use_private_key(asio::buffer(certificates.serverKeyPem), ssl::context::pem);
    // Port 0 lets the system choose a free one, read back after the bind. Listening begins before
    // the thread starts, so a client may connect as soon as the constructor returns.
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    impl_->acceptor.open(endpoint.protocol());
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen();
    port_ = impl_->acceptor.local_endpoint().port();
    thread_ = std::thread([this, status] {
        while (!stopping_) {
            boost::system::error_code ec;
            tcp::socket socket(impl_->io);
            impl_->acceptor.accept(socket, ec);
            // Checked again after the accept, since the connection may be the destructor's wake-up
            // call and not a client.
            if (ec || stopping_) {
                continue;
            }
            ssl::stream<tcp::socket> stream(std::move(socket), impl_->context);
            stream.handshake(ssl::stream_base::server, ec);
            if (ec) {
                continue;  // the client refused the certificate
            }
            beast::flat_buffer buffer;
            http::request<http::string_body> request;
            http::read(stream, buffer, request, ec);
            if (ec) {
                continue;
            }
            http::response<http::string_body> response(static_cast<http::status>(status), 11);
            response.set(http::field::content_type, "application/json");
            response.body() = R"({"status":"ok"})";
            response.prepare_payload();
            http::write(stream, response, ec);
            // Counts only answers written in full; a refused handshake never gets this far.
            if (!ec) {
                ++answered_;
            }
            stream.shutdown(ec);
        }
    });
}

TlsTestServer::~TlsTestServer() {
    // Must be set before the wake-up connection, or the thread would treat it as a client and wait
    // for a handshake.
    stopping_ = true;
    {
        // Wakes the blocking accept; the socket must close before its io_context goes.
        boost::system::error_code ec;
        tcp::socket poke(impl_->io);
        poke.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_), ec);
        thread_.join();
    }
    // Only after the join, because the thread uses the acceptor and TLS context until it ends.
    delete impl_;
}

}  // namespace aero::net::testing
