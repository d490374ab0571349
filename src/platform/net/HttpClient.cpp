/*
 * Performs one blocking HTTP GET with a fresh CurlHandle and gathers the answer in memory up to a
 * size limit. libcurl hands each piece of the body to collectBody(), which appends it to the
 * response through a BodySink on the stack of httpGet().
 */
#include "platform/net/HttpClient.h"

#include "platform/net/CurlHandle.h"

namespace zudu::net {

namespace {

struct BodySink {
    QByteArray* body;
    qsizetype limit;
};

size_t collectBody(char* data, size_t size, size_t count, void* userData) {
    auto* sink = static_cast<BodySink*>(userData);
    const size_t bytes = size * count;
    // A limit of 1000 with 900 bytes held refuses a piece of 200 whole, as 1100 > 1000. Returning
    // less than was offered makes perform() fail.
    if (sink->body->size() + qsizetype(bytes) > sink->limit)
        return 0; // aborts the transfer
    sink->body->append(data, qsizetype(bytes));
    return bytes;
}

} // namespace

HttpResponse httpGet(const HttpRequest& request) {
    HttpResponse response;
    CurlHandle curl("http,https");
    if (!curl.valid()) {
        response.error = QStringLiteral("Falha ao iniciar a conexão.");
        return response;
    }
    BodySink sink{&response.body, request.maxBodyBytes};
    curl.setText(CURLOPT_URL, request.url.toUtf8());
    curl.setList(CURLOPT_HTTPHEADER, request.headers);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &sink);
    curl.setTimeouts(request.timeoutMs, request.timeoutMs);
    curl.trustCertificates(request.caCertificatesFile);

    const CURLcode code = curl.perform();
    if (code != CURLE_OK) {
        response.error = curl.errorText(code);
        // Drops the part that came before the failure, so a body is never a truncated one.
        response.body.clear();
        return response;
    }
    // A 404 or 500 also gets here; judging the status is left to the caller.
    response.answered = true;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

} // namespace zudu::net
