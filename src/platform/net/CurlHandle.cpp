/*
 * Wraps one libcurl easy handle for a single owner: the constructor applies the shared settings,
 * callers add their own options, perform() runs the transfer and errorText() turns its code into
 * words. When libcurl cannot create the handle it stays null, so valid() comes before any other
 * call. The lists given to setList() belong to this object until its destructor frees them.
 */
#include "platform/net/CurlHandle.h"

#include <mutex>

namespace zudu::net {

namespace {

// call_once makes threads that create their first handle together wait until the global setup has
// ended.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

CurlHandle::CurlHandle(const char* allowedProtocols) {
    initialiseCurlOnce();
    handle_ = curl_easy_init();
    if (!handle_)
        return;
    // libcurl keeps this pointer and writes to it during transfers, so the buffer must live as
    // long as the handle.
    curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, allowedProtocols);
    curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle_, CURLOPT_SSL_VERIFYHOST, 2L);
}

CurlHandle::~CurlHandle() {
    // The handle goes first because its options still point to the lists freed below.
    if (handle_)
        curl_easy_cleanup(handle_);
    for (curl_slist* list : lists_)
        curl_slist_free_all(list);
}

void CurlHandle::setText(CURLoption option, const QByteArray& text) {
    curl_easy_setopt(handle_, option, text.constData());
}

void CurlHandle::setList(CURLoption option, const QList<QByteArray>& items) {
    curl_slist* list = nullptr;
    for (const QByteArray& item : items)
        list = curl_slist_append(list, item.constData());
    lists_ << list;
    curl_easy_setopt(handle_, option, list);
}

void CurlHandle::trustCertificates(const QString& caFile) {
    if (!caFile.isEmpty())
        setText(CURLOPT_CAINFO, caFile.toLocal8Bit());
}

// Zero does not mean "at once": libcurl takes a total of 0 as no limit.
void CurlHandle::setTimeouts(int totalMs, int connectMs) {
    curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, long(totalMs));
    curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT_MS, long(connectMs));
}

CURLcode CurlHandle::perform() {
    // Cleared so that errorText() cannot show the detail of an earlier run.
    errorBuffer_[0] = '\0';
    return curl_easy_perform(handle_);
}

QString CurlHandle::errorText(CURLcode code) const {
    const QString detail = QString::fromLocal8Bit(errorBuffer_).trimmed();
    return detail.isEmpty() ? QString::fromLatin1(curl_easy_strerror(code)) : detail;
}

} // namespace zudu::net
