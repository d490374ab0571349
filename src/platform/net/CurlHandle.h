#pragma once

#include <QList>
#include <QString>
#include <curl/curl.h>

namespace zudu::net {

// One libcurl easy handle with the settings every request of the program shares:
// certificates verified, only the given protocols, no redirects, no signals.
class CurlHandle {
public:
    explicit CurlHandle(const char* allowedProtocols);
    ~CurlHandle();
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    CURL* get() const { return handle_; }
    bool valid() const { return handle_ != nullptr; }

    // libcurl copies texts but not lists: the handle keeps the lists it was given.
    void setText(CURLoption option, const QByteArray& text);
    void setList(CURLoption option, const QList<QByteArray>& items);
    // Empty file: the system's certificate store.
    void trustCertificates(const QString& caFile);
    void setTimeouts(int totalMs, int connectMs);
    CURLcode perform();
    // The description of the last failure, libcurl's detail when it gave one.
    QString errorText(CURLcode code) const;

private:
    CURL* handle_;
    QList<curl_slist*> lists_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

} // namespace zudu::net
