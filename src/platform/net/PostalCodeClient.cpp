/*
 * Finds the address of a Brazilian postal code (CEP) through one of several public web services.
 * lookup() checks the settings and the code, builds the URL, makes one blocking GET and lets the
 * reader of the chosen service turn the JSON into a PostalAddress. What differs between services
 * sits in the list of postalCodeServices() and in the path and reader pairs of protocolOf().
 * Failures leave a text for the user in lastError_.
 */
#include "platform/net/PostalCodeClient.h"

#include "platform/net/HttpClient.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zudu::net {

namespace {

const QString kNotFound = QStringLiteral("CEP não encontrado.");

// Services may send a code as a number or as text, and toString() gives nothing for a number:
// 3550308 and "3550308" both come out as "3550308". A missing key gives an empty text.
QString text(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? QString::number(value.toInteger()) : value.toString().trimmed();
}

QString joined(const QString& first, const QString& second) {
    // Trimming removes the separating blank when one side is empty.
    return (first + ' ' + second).trimmed();
}

// One service: where to ask and how to read its answer.
struct ServiceProtocol {
    // Gives what follows the base address, beginning with a slash.
    QString (*path)(const QString& digits);
    // false: the answer says the code has no address
    bool (*read)(const QJsonObject& answer, PostalAddress& address);
};

// ViaCEP: {"cep":"01001-000","logradouro":..,"bairro":..,"localidade":..,"uf":..,"ibge":..};
// an unknown code gives {"erro": true} (or "true").
bool readViaCep(const QJsonObject& answer, PostalAddress& address) {
    // The key alone decides, whatever its value, which covers both the boolean and the text form.
    if (answer.contains(QLatin1String("erro")))
        return false;
    // The values fill PostalAddress by position, here and in the other readers: street, district,
    // municipality, IBGE code, state. Reordering its fields would mix them up without a compile
    // error, as all are strings.
    address = {text(answer, "logradouro"), text(answer, "bairro"), text(answer, "localidade"),
               text(answer, "ibge"), text(answer, "uf")};
    return true;
}

// BrasilAPI v1: {"cep":..,"state":..,"city":..,"neighborhood":..,"street":..,"service":..};
// an unknown code answers 404.
bool readBrasilApi(const QJsonObject& answer, PostalAddress& address) {
    // The empty braces hold the place of the IBGE code, which this answer does not carry.
    address = {text(answer, "street"),
               text(answer, "neighborhood"),
               text(answer, "city"),
               {},
               text(answer, "state")};
    return true;
}

// AwesomeAPI: {"cep":..,"address_type":..,"address_name":..,"address":..,"state":..,
// "district":..,"city":..,"city_ibge":..}; an unknown code answers 404.
bool readAwesomeApi(const QJsonObject& answer, PostalAddress& address) {
    QString street = text(answer, "address");
    // Without a complete address the street is put together from its type and name, "Rua" and
    // "Augusta" giving "Rua Augusta".
    if (street.isEmpty())
        street = joined(text(answer, "address_type"), text(answer, "address_name"));
    address = {street, text(answer, "district"), text(answer, "city"), text(answer, "city_ibge"),
               text(answer, "state")};
    return true;
}

// CEP Aberto v3: {"cep":..,"logradouro":..,"bairro":..,"cidade":{"nome":..,"ibge":..},
// "estado":{"sigla":..}}; an unknown code gives {}.
bool readCepAberto(const QJsonObject& answer, PostalAddress& address) {
    // A missing object reads as an empty one, so the answer {} leaves all fields empty;
    // hasAddress() then turns it into "not found".
    const QJsonObject city = answer.value(QLatin1String("cidade")).toObject();
    const QJsonObject state = answer.value(QLatin1String("estado")).toObject();
    address = {text(answer, "logradouro"), text(answer, "bairro"), text(city, "nome"),
               text(city, "ibge"), text(state, "sigla")};
    return true;
}

// Null stands for no service. lookup() refuses position 0 before it asks, so it can use the
// pointer directly. A new service needs its case here as well as its entry in
// postalCodeServices().
const ServiceProtocol* protocolOf(PostalCodeService service) {
    // For 01001000 the path is "/01001000/json/".
    static const ServiceProtocol viaCep{[](const QString& d) { return '/' + d + "/json/"; },
                                        readViaCep};
    static const ServiceProtocol brasilApi{[](const QString& d) { return '/' + d; }, readBrasilApi};
    static const ServiceProtocol awesomeApi{[](const QString& d) { return '/' + d; },
                                            readAwesomeApi};
    static const ServiceProtocol cepAberto{[](const QString& d) { return "/cep?cep=" + d; },
                                           readCepAberto};
    switch (service) {
    case PostalCodeService::ViaCep:
        return &viaCep;
    case PostalCodeService::BrasilApi:
        return &brasilApi;
    case PostalCodeService::AwesomeApi:
        return &awesomeApi;
    case PostalCodeService::CepAberto:
        return &cepAberto;
    case PostalCodeService::None:
        break;
    }
    return nullptr;
}

// "01001-000" and "01.001-000" both give "01001000". Any other character empties the result, so
// "01001-000A" fails the length check in lookup() instead of being searched without its letter.
QString digitsOf(const QString& postalCode) {
    QString digits;
    for (QChar c : postalCode)
        if (c.isDigit())
            digits += c;
        else if (c != '-' && c != '.' && !c.isSpace())
            return {};
    return digits;
}

// The access key becomes part of a header line, where a line break would start another header. An
// empty key passes, as services without a key need.
bool isHeaderSafe(const QString& value) {
    for (QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

QList<QByteArray> requestHeaders(const PostalCodeServiceInfo& info, const QString& key) {
    QList<QByteArray> headers{"Accept: application/json"};
    // Only this service receives the key; one left over from an earlier choice is not sent to the
    // others.
    if (info.service == PostalCodeService::CepAberto)
        headers << "Authorization: Token token=" + key.toLatin1();
    return headers;
}

// Street and district may be missing, since small towns can have a single code for the whole
// place.
bool hasAddress(const PostalAddress& address) {
    return !address.municipality.isEmpty() || !address.state.isEmpty();
}

} // namespace

const QList<PostalCodeServiceInfo>& postalCodeServices() {
    // The entries must stay in the order of the enum values, because a stored position indexes
    // this list directly.
    static const QList<PostalCodeServiceInfo> services{
        {PostalCodeService::None, QStringLiteral("Nenhum"), {}, false},
        {PostalCodeService::ViaCep, QStringLiteral("ViaCEP"),
         QStringLiteral("https://viacep.com.br/ws"), false},
        {PostalCodeService::BrasilApi, QStringLiteral("BrasilAPI"),
         QStringLiteral("https://brasilapi.com.br/api/cep/v1"), false},
        {PostalCodeService::AwesomeApi, QStringLiteral("AwesomeAPI"),
         QStringLiteral("https://cep.awesomeapi.com.br/json"), false},
        {PostalCodeService::CepAberto, QStringLiteral("CEP Aberto"),
         QStringLiteral("https://www.cepaberto.com/api/v3"), true},
    };
    return services;
}

QStringList postalCodeServiceNames() {
    QStringList names;
    for (const PostalCodeServiceInfo& info : postalCodeServices())
        names << info.name;
    return names;
}

void configurePostalCodeService(PostalCodeSettings& settings, const QString& storedPosition,
                                const QString& accessKey) {
    const QString position = storedPosition.trimmed();
    // Returns before the access key is touched as well.
    if (position.isEmpty())
        return;
    bool number = false;
    const int service = position.toInt(&number);
    // "2" selects the entry at position 2; "9" and "abc" both select 0.
    settings.service =
        number && service >= 0 && service < postalCodeServices().size() ? service : 0;
    settings.accessKey = accessKey.trimmed();
}

bool PostalCodeClient::lookup(const QString& postalCode, PostalAddress& address) {
    address = {};
    lastError_.clear();
    // Position 0 is the "Nenhum" entry, so it is refused along with positions outside the list.
    if (settings.service <= 0 || settings.service >= postalCodeServices().size()) {
        lastError_ = QStringLiteral("Nenhum serviço de pesquisa de CEP selecionado.");
        return false;
    }
    const PostalCodeServiceInfo& info = postalCodeServices().at(settings.service);
    const QString digits = digitsOf(postalCode);
    if (digits.size() != 8) {
        lastError_ = QStringLiteral("CEP inválido: \"%1\".").arg(postalCode);
        return false;
    }
    if (info.needsKey && settings.accessKey.isEmpty()) {
        lastError_ = QStringLiteral("O serviço %1 exige a chave de acesso.").arg(info.name);
        return false;
    }
    if (!isHeaderSafe(settings.accessKey)) {
        lastError_ = QStringLiteral("Chave de acesso do serviço de CEP inválida.");
        return false;
    }

    const ServiceProtocol* protocol = protocolOf(info.service);
    QString base = settings.baseUrl.isEmpty() ? info.baseUrl : settings.baseUrl;
    // The paths begin with a slash, so a base ending in "/ws/" would otherwise give
    // "/ws//01001000/json/".
    while (base.endsWith('/'))
        base.chop(1);
    // Runs only after all the checks above, so a refused code does not trigger it.
    if (beforeRequest)
        beforeRequest();
    const HttpResponse response =
        httpGet({base + protocol->path(digits), requestHeaders(info, settings.accessKey),
                 settings.timeoutMs, settings.caCertificatesFile});
    if (!response.answered) {
        lastError_ = QStringLiteral("Falha na pesquisa do CEP: %1").arg(response.error);
        return false;
    }
    // Both codes count as an unknown postal code and not as a failure of the service.
    if (response.status == 404 || response.status == 400) {
        lastError_ = kNotFound;
        return false;
    }
    // Redirects are not followed, so a 301 ends here too.
    if (response.status != 200) {
        lastError_ =
            QStringLiteral("O serviço de CEP respondeu com o código %1.").arg(response.status);
        return false;
    }
    const QJsonDocument json = QJsonDocument::fromJson(response.body);
    // Text that is not JSON gives a null document, which fails this test just as an array does.
    if (!json.isObject()) {
        lastError_ = QStringLiteral("Resposta inválida do serviço de CEP.");
        return false;
    }
    PostalAddress found;
    if (!protocol->read(json.object(), found) || !hasAddress(found)) {
        lastError_ = kNotFound;
        return false;
    }
    // Copied only on success, so a reader that filled some fields before failing leaves the
    // caller's address empty.
    address = found;
    return true;
}

} // namespace zudu::net
