#pragma once

#include <QByteArray>
#include <atomic>
#include <functional>
#include <openssl/ssl.h>
#include <thread>

// A TCP server on 127.0.0.1 for tests: it takes a bounded number of connections, one after
// the other, and hands each to the handler on its own thread.
class Connection {
public:
    Connection(int fd, const std::atomic<bool>& stopping);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A line without its CR LF; false on close, stop or time-out.
    bool readLine(QByteArray& line, int timeoutMs = 20000);
    // Everything up to and including the terminator.
    bool readUntil(const QByteArray& terminator, QByteArray& data, int timeoutMs = 20000);
    void write(const QByteArray& data);
    bool startTls(SSL_CTX* context);
    bool isTls() const { return ssl_ != nullptr; }
    // Returns when the peer closes (or at stop, or after the time-out).
    void waitForClose(int timeoutMs = 30000);

private:
    bool fill(int timeoutMs);

    int fd_;
    const std::atomic<bool>& stopping_;
    SSL* ssl_ = nullptr;
    QByteArray buffer_;
};

class LoopbackServer {
public:
    using Handler = std::function<void(Connection&)>;

    explicit LoopbackServer(Handler handler, int maxConnections = 10);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    quint16 port() const { return port_; }
    int connectionCount() const { return connections_; }

private:
    void serve();

    Handler handler_;
    int maxConnections_;
    int listenFd_ = -1;
    quint16 port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A self-signed certificate for 127.0.0.1 and a server context that presents it.
class TestCertificate {
public:
    TestCertificate();
    ~TestCertificate();
    SSL_CTX* serverContext() const { return context_; }
    // PEM file the client may be told to trust.
    QByteArray pemFile() const { return pemPath_; }

private:
    SSL_CTX* context_ = nullptr;
    QByteArray pemPath_;
};
