#include "LoopbackServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QUuid>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kPollSliceMs = 50;

} // namespace

Connection::Connection(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}

Connection::~Connection() {
    if (ssl_) {
        SSL_shutdown(ssl_);
        SSL_free(ssl_);
    }
    ::close(fd_);
}

bool Connection::fill(int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!stopping_ && timer.elapsed() < timeoutMs) {
        if (!ssl_ || SSL_pending(ssl_) == 0) {
            pollfd descriptor{fd_, POLLIN, 0};
            if (::poll(&descriptor, 1, kPollSliceMs) <= 0)
                continue;
        }
        char chunk[4096];
        const int received =
            ssl_ ? SSL_read(ssl_, chunk, sizeof chunk) : int(::recv(fd_, chunk, sizeof chunk, 0));
        if (received > 0) {
            buffer_.append(chunk, received);
            return true;
        }
        if (ssl_ && SSL_get_error(ssl_, received) == SSL_ERROR_WANT_READ)
            continue;
        return false;
    }
    return false;
}

bool Connection::readUntil(const QByteArray& terminator, QByteArray& data, int timeoutMs) {
    qsizetype at;
    while ((at = buffer_.indexOf(terminator)) < 0)
        if (!fill(timeoutMs))
            return false;
    data = buffer_.left(at + terminator.size());
    buffer_.remove(0, at + terminator.size());
    return true;
}

bool Connection::readLine(QByteArray& line, int timeoutMs) {
    if (!readUntil("\n", line, timeoutMs))
        return false;
    line = line.trimmed();
    return true;
}

void Connection::write(const QByteArray& data) {
    if (ssl_)
        SSL_write(ssl_, data.constData(), int(data.size()));
    else
        ::send(fd_, data.constData(), size_t(data.size()), MSG_NOSIGNAL);
}

bool Connection::startTls(SSL_CTX* context) {
    ssl_ = SSL_new(context);
    SSL_set_fd(ssl_, fd_);
    if (SSL_accept(ssl_) == 1)
        return true;
    SSL_free(ssl_);
    ssl_ = nullptr;
    return false;
}

void Connection::waitForClose(int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (fill(int(timeoutMs - timer.elapsed())))
        buffer_.clear();
}

LoopbackServer::LoopbackServer(Handler handler, int maxConnections)
    : handler_(std::move(handler)), maxConnections_(maxConnections) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listenFd_, 4) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("loopback server: cannot listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    thread_.join();
    ::close(listenFd_);
}

void LoopbackServer::serve() {
    while (!stopping_) {
        pollfd descriptor{listenFd_, POLLIN, 0};
        if (::poll(&descriptor, 1, kPollSliceMs) <= 0)
            continue;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0)
            continue;
        if (connections_ >= maxConnections_) {
            ::close(fd);
            continue;
        }
        ++connections_;
        Connection connection(fd, stopping_);
        handler_(connection);
    }
}

TestCertificate::TestCertificate() {
    EVP_PKEY* key = EVP_EC_gen("prime256v1");
    X509* certificate = X509_new();
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509V3_CTX extensions;
    X509V3_set_ctx_nodb(&extensions);
    X509V3_set_ctx(&extensions, certificate, certificate, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &extensions, nid, value);
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }
    X509_sign(certificate, key, EVP_sha256());

    pemPath_ = QDir::temp()
                   .filePath("zudu-test-" + QUuid::createUuid().toString(QUuid::Id128) + ".pem")
                   .toLocal8Bit();
    FILE* file = fopen(pemPath_.constData(), "w");
    PEM_write_X509(file, certificate);
    fclose(file);

    context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context_, certificate);
    SSL_CTX_use_PrivateKey(context_, key);
    X509_free(certificate);
    EVP_PKEY_free(key);
}

TestCertificate::~TestCertificate() {
    SSL_CTX_free(context_);
    ::remove(pemPath_.constData());
}
