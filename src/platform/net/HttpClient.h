#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zudu::net {

struct HttpRequest {
    QString url;                // http or https only
    QList<QByteArray> headers;  // "Name: value"
    int timeoutMs = 10000;      // whole request, connection included
    QString caCertificatesFile; // empty: the system's store
    qsizetype maxBodyBytes = 1 << 20;
};

struct HttpResponse {
    bool answered = false; // a complete HTTP answer arrived, whatever its status
    long status = 0;
    QByteArray body;
    QString error; // why no answer arrived
};

HttpResponse httpGet(const HttpRequest& request);

} // namespace zudu::net
