#pragma once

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

    // Empty file: the system's certificate store.
    void trustCertificates(const QString& caFile);
    void setTimeouts(int totalMs, int connectMs);
    CURLcode perform();
    // The description of the last failure, libcurl's detail when it gave one.
    QString errorText(CURLcode code) const;

private:
    CURL* handle_;
    QByteArray caFile_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

} // namespace zudu::net
