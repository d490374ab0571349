#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace zudu::net {

// The services in the order the company row stores them: the position is the stored value,
// 0 is no service. A service keeps its position for good; new services go at the end.
enum class PostalCodeService : int {
    None = 0,
    ViaCep = 1,
    BrasilApi = 2,
    AwesomeApi = 3,
    CepAberto = 4,
};

struct PostalCodeServiceInfo {
    PostalCodeService service;
    QString name;    // shown in the parameters window
    QString baseUrl; // the service's own address
    bool needsKey;   // an access key is required
};

const QList<PostalCodeServiceInfo>& postalCodeServices(); // indexed by position
QStringList postalCodeServiceNames();

struct PostalCodeSettings {
    int service = 0; // position in postalCodeServices()
    QString accessKey;
    int timeoutMs = 10000;      // whole lookup
    QString baseUrl;            // empty: the service's own address
    QString caCertificatesFile; // empty: the system's store
};

// Selects the service stored in the company row (MOCELO_BUSCA_CEP, CHAVE_BUSCA_CEP).
// An empty position leaves the settings as they were; a position outside the list selects none.
void configurePostalCodeService(PostalCodeSettings& settings, const QString& storedPosition,
                                const QString& accessKey);

struct PostalAddress {
    QString street; // street type and name
    QString district;
    QString municipality;
    QString ibgeCode; // empty when the service does not give it
    QString state;    // two letters
};

class PostalCodeClient {
public:
    PostalCodeSettings settings;
    std::function<void()> beforeRequest; // just before the request goes out

    // Clears address first; true only when the service gave an address for the code.
    // The code may carry its mask ("01001-000"); anything but 8 digits is not looked up.
    bool lookup(const QString& postalCode, PostalAddress& address);
    // Why the last lookup gave false: not found, or the failure of the service.
    QString lastError() const { return lastError_; }

private:
    QString lastError_;
};

} // namespace zudu::net
