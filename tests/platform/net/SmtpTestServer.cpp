#include "SmtpTestServer.h"

SmtpTestServer::SmtpTestServer(SmtpScript script)
    : script_(std::move(script)), server_([this](Connection& c) { serve(c); }) {}

QList<SmtpSession> SmtpTestServer::sessions() const {
    std::lock_guard lock(mutex_);
    return sessions_;
}

QList<ReceivedMail> SmtpTestServer::mails() const {
    const QList<SmtpSession> recorded = sessions();
    QList<ReceivedMail> all;
    for (const SmtpSession& session : recorded)
        all += session.mails;
    return all;
}

void SmtpTestServer::serve(Connection& connection) {
    {
        std::lock_guard lock(mutex_);
        sessions_ << SmtpSession{};
    }
    SmtpSession session;
    if (!script_.implicitTls || connection.startTls(script_.implicitTls)) {
        if (server_.connectionCount() <= script_.temporaryFailures)
            connection.write("421 4.3.2 Servico temporariamente indisponivel\r\n");
        else
            dialogue(connection, session);
    } else {
        session.tlsFailed = true;
    }
    publish(session);
}

// The client may finish as soon as it reads a reply, so what it caused is recorded first.
void SmtpTestServer::reply(Connection& connection, const SmtpSession& session,
                           const QByteArray& text) {
    publish(session);
    connection.write(text);
}

void SmtpTestServer::publish(const SmtpSession& session) {
    std::lock_guard lock(mutex_);
    sessions_.last() = session;
}

bool SmtpTestServer::login(Connection& connection, const QByteArray& line, SmtpSession& session) {
    const QList<QByteArray> words = line.split(' ');
    QByteArray response = words.size() > 2 ? words[2] : QByteArray();
    if (response.isEmpty()) {
        reply(connection, session, "334 \r\n");
        if (!connection.readLine(response))
            return false;
    }
    const QList<QByteArray> parts = QByteArray::fromBase64(response).split('\0');
    if (parts.size() == 3 && parts[1] == script_.user && parts[2] == script_.password) {
        session.loggedIn = true;
        session.loginOverTls = connection.isTls();
        reply(connection, session, "235 2.7.0 Autenticado\r\n");
    } else {
        reply(connection, session, script_.loginRefusal + "\r\n");
    }
    return true;
}

void SmtpTestServer::dialogue(Connection& connection, SmtpSession& session) {
    reply(connection, session, "220 teste.local ESMTP\r\n");
    ReceivedMail mail;
    QByteArray line;
    while (connection.readLine(line)) {
        const QByteArray verb = line.left(4).toUpper();
        session.commands << verb;
        const bool offerTls = script_.startTls && !connection.isTls();
        if (verb == "EHLO") {
            reply(connection, session,
                  "250-teste.local\r\n" +
                      QByteArray(offerTls ? "250-STARTTLS\r\n" : "250-AUTH PLAIN\r\n") +
                      "250 8BITMIME\r\n");
        } else if (verb == "STAR" && offerTls) {
            reply(connection, session, "220 2.0.0 Pronto para TLS\r\n");
            if (!connection.startTls(script_.startTls)) {
                session.tlsFailed = true;
                return;
            }
        } else if (verb == "AUTH" && !offerTls) {
            if (!login(connection, line, session))
                return;
        } else if (verb == "MAIL") {
            mail = {line.mid(line.indexOf(':') + 1).trimmed(), {}, {}};
            reply(connection, session, "250 2.1.0 Ok\r\n");
        } else if (verb == "RCPT") {
            mail.recipients << line.mid(line.indexOf(':') + 1).trimmed();
            reply(connection, session, "250 2.1.5 Ok\r\n");
        } else if (verb == "DATA") {
            reply(connection, session, "354 Fim com <CRLF>.<CRLF>\r\n");
            if (!connection.readUntil("\r\n.\r\n", mail.data))
                return;
            mail.data.chop(3);
            mail.data.replace("\r\n..", "\r\n.");
            session.mails << mail;
            reply(connection, session, "250 2.0.0 Ok: aceito\r\n");
        } else if (verb == "QUIT") {
            reply(connection, session, "221 2.0.0 Tchau\r\n");
            return;
        } else {
            reply(connection, session, "502 5.5.2 Comando desconhecido\r\n");
        }
    }
}
