#pragma once

#include "LoopbackServer.h"

#include <QByteArray>
#include <QList>
#include <mutex>

// A small SMTP server on loopback that records what it is sent.
struct SmtpScript {
    QByteArray user = "financeiro";
    QByteArray password = "s3nha";
    QByteArray loginRefusal = "535 5.7.8 Usuario ou senha invalidos";
    int temporaryFailures = 0;      // connections greeted with a 421 before a good one
    SSL_CTX* startTls = nullptr;    // offers STARTTLS, and login only after it
    SSL_CTX* implicitTls = nullptr; // TLS from the first byte
};

struct ReceivedMail {
    QByteArray from;
    QList<QByteArray> recipients;
    QByteArray data; // the message, dot-stuffing undone
};

struct SmtpSession {
    QList<QByteArray> commands; // verbs in order ("EHLO", "AUTH", ...)
    bool loggedIn = false;
    bool loginOverTls = false;
    bool tlsFailed = false;
    QList<ReceivedMail> mails;
};

class SmtpTestServer {
public:
    explicit SmtpTestServer(SmtpScript script = {});

    quint16 port() const { return server_.port(); }
    int connectionCount() const { return server_.connectionCount(); }
    QList<SmtpSession> sessions() const;
    QList<ReceivedMail> mails() const;

private:
    void serve(Connection& connection);
    void dialogue(Connection& connection, SmtpSession& session);
    bool login(Connection& connection, const QByteArray& line, SmtpSession& session);
    void reply(Connection& connection, const SmtpSession& session, const QByteArray& text);
    void publish(const SmtpSession& session);

    SmtpScript script_;
    mutable std::mutex mutex_;
    QList<SmtpSession> sessions_;
    LoopbackServer server_;
};
