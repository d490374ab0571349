#include "LoopbackServer.h"
#include "platform/net/PostalCodeClient.h"

#include <QElapsedTimer>
#include <QMap>
#include <gtest/gtest.h>
#include <mutex>

using namespace zudu::net;

namespace {

struct Answer {
    int status;
    QByteArray body;
};

// Answers recorded by hand in each service's documented format, by request path.
struct ServiceFixture {
    const char* name;
    PostalCodeService service;
    QMap<QByteArray, Answer> answers;
    PostalAddress expected;
};

void PrintTo(const ServiceFixture& fixture, std::ostream* out) {
    *out << fixture.name;
}

const PostalAddress kSe{QStringLiteral("Praça da Sé"), QStringLiteral("Sé"),
                        QStringLiteral("São Paulo"), QStringLiteral("3550308"),
                        QStringLiteral("SP")};

QList<ServiceFixture> serviceFixtures() {
    PostalAddress withoutIbge = kSe;
    withoutIbge.ibgeCode.clear();
    return {
        {"ViaCEP",
         PostalCodeService::ViaCep,
         {{"/01001000/json/",
           {200, R"({"cep": "01001-000", "logradouro": "Praça da Sé", "complemento": "lado ímpar",
                    "unidade": "", "bairro": "Sé", "localidade": "São Paulo", "uf": "SP",
                    "estado": "São Paulo", "regiao": "Sudeste", "ibge": "3550308", "gia": "1004",
                    "ddd": "11", "siafi": "7107"})"}},
          {"/99999999/json/", {200, R"({"erro": "true"})"}}},
         kSe},
        {"BrasilAPI",
         PostalCodeService::BrasilApi,
         {{"/01001000", {200, R"({"cep": "01001000", "state": "SP", "city": "São Paulo",
                    "neighborhood": "Sé", "street": "Praça da Sé", "service": "open-cep"})"}},
          {"/99999999",
           {404,
            R"({"name": "CepPromiseError", "message": "Todos os serviços de CEP retornaram erro.",
                    "type": "service_error", "errors": []})"}}},
         withoutIbge},
        {"AwesomeAPI",
         PostalCodeService::AwesomeApi,
         {{"/01001000",
           {200, R"({"cep": "01001000", "address_type": "Praça", "address_name": "da Sé",
                    "address": "Praça da Sé", "state": "SP", "district": "Sé",
                    "lat": "-23.5502784", "lng": "-46.6342179", "city": "São Paulo",
                    "city_ibge": "3550308", "ddd": "11"})"}},
          {"/99999999",
           {404, R"({"code": "not_found", "message": "O CEP 99999999 nao foi encontrado"})"}}},
         kSe},
        {"CEP Aberto",
         PostalCodeService::CepAberto,
         {{"/cep?cep=01001000",
           {200, R"({"altitude": 760.0, "cep": "01001000", "latitude": "-23.5479099981",
                    "longitude": "-46.636", "logradouro": "Praça da Sé", "bairro": "Sé",
                    "complemento": "lado ímpar", "cidade": {"ddd": 11, "ibge": "3550308",
                    "nome": "São Paulo"}, "estado": {"sigla": "SP"}})"}},
          {"/cep?cep=99999999", {200, "{}"}}},
         kSe},
    };
}

const QByteArray kKeyHeader = "authorization: token token=chave-de-teste";

// Serves the recorded answers; a path it does not know is never answered.
class HttpTestServer {
public:
    explicit HttpTestServer(QMap<QByteArray, Answer> answers, SSL_CTX* tls = nullptr)
        : answers_(std::move(answers)), tls_(tls), server_([this](Connection& c) { serve(c); }) {}

    QString baseUrl() const {
        return QStringLiteral("%1://127.0.0.1:%2/")
            .arg(tls_ ? "https" : "http")
            .arg(server_.port());
    }
    int connectionCount() const { return server_.connectionCount(); }
    QByteArray lastRequestHead() const {
        std::lock_guard lock(mutex_);
        return lastHead_;
    }

private:
    void serve(Connection& connection) {
        QByteArray head;
        if ((tls_ && !connection.startTls(tls_)) || !connection.readUntil("\r\n\r\n", head))
            return;
        {
            std::lock_guard lock(mutex_);
            lastHead_ = head.toLower();
        }
        const QByteArray path = head.split(' ').value(1);
        if (!answers_.contains(path) ||
            (path.startsWith("/cep?") && !lastRequestHead().contains(kKeyHeader))) {
            connection.waitForClose();
            return;
        }
        const Answer& answer = answers_[path];
        connection.write("HTTP/1.1 " + QByteArray::number(answer.status) +
                         " X\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                         QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" +
                         answer.body);
    }

    QMap<QByteArray, Answer> answers_;
    SSL_CTX* tls_;
    mutable std::mutex mutex_;
    QByteArray lastHead_;
    LoopbackServer server_;
};

PostalCodeClient clientFor(const ServiceFixture& fixture, const HttpTestServer& server) {
    PostalCodeClient client;
    client.settings.service = int(fixture.service);
    client.settings.baseUrl = server.baseUrl();
    client.settings.timeoutMs = 3000;
    if (postalCodeServices().at(int(fixture.service)).needsKey)
        client.settings.accessKey = QStringLiteral("chave-de-teste");
    return client;
}

void expectAddress(const PostalAddress& actual, const PostalAddress& expected) {
    EXPECT_EQ(actual.street, expected.street);
    EXPECT_EQ(actual.district, expected.district);
    EXPECT_EQ(actual.municipality, expected.municipality);
    EXPECT_EQ(actual.ibgeCode, expected.ibgeCode);
    EXPECT_EQ(actual.state, expected.state);
}

} // namespace

class PostalCodeServiceTest : public testing::TestWithParam<ServiceFixture> {};

TEST_P(PostalCodeServiceTest, FillsTheAddressThenClearsItForAnUnknownCode) {
    HttpTestServer server(GetParam().answers);
    PostalCodeClient client = clientFor(GetParam(), server);
    int requests = 0;
    client.beforeRequest = [&] { ++requests; };
    PostalAddress address;

    EXPECT_TRUE(client.lookup(QStringLiteral("01001-000"), address))
        << client.lastError().toStdString();
    expectAddress(address, GetParam().expected);

    EXPECT_FALSE(client.lookup(QStringLiteral("99999999"), address));
    expectAddress(address, {});
    EXPECT_EQ(client.lastError(), "CEP não encontrado.");
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(server.lastRequestHead().contains("accept: application/json"));
}

TEST_P(PostalCodeServiceTest, GivesFalseWithinTheTimeOutWhenTheServiceDoesNotAnswer) {
    HttpTestServer server({});
    PostalCodeClient client = clientFor(GetParam(), server);
    client.settings.timeoutMs = 400;
    PostalAddress address{QStringLiteral("Rua Antiga"), {}, {}, {}, QStringLiteral("MG")};
    QElapsedTimer timer;
    timer.start();

    EXPECT_FALSE(client.lookup(QStringLiteral("01001000"), address));

    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_GE(timer.elapsed(), 350);
    EXPECT_EQ(server.connectionCount(), 1);
    expectAddress(address, {});
    EXPECT_TRUE(client.lastError().startsWith("Falha na pesquisa do CEP"));
}

INSTANTIATE_TEST_SUITE_P(, PostalCodeServiceTest, testing::ValuesIn(serviceFixtures()),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             return name.remove(' ').toStdString();
                         });

TEST(PostalCodeClient, AcceptsOnlyAVerifiedCertificateOverHttps) {
    const TestCertificate certificate;
    const ServiceFixture viaCep = serviceFixtures().first();
    HttpTestServer server(viaCep.answers, certificate.serverContext());
    PostalCodeClient client = clientFor(viaCep, server);
    PostalAddress address;

    EXPECT_FALSE(client.lookup(QStringLiteral("01001000"), address));
    EXPECT_TRUE(client.lastError().startsWith("Falha na pesquisa do CEP"));

    client.settings.caCertificatesFile = QString::fromLocal8Bit(certificate.pemFile());
    EXPECT_TRUE(client.lookup(QStringLiteral("01001000"), address))
        << client.lastError().toStdString();
    expectAddress(address, viaCep.expected);
}

TEST(PostalCodeClient, AsksNothingWithoutServiceKeyOrAValidCode) {
    HttpTestServer server({});
    struct Case {
        const char* name;
        PostalCodeService service;
        const char* key;
        const char* code;
    };
    for (const Case& c :
         {Case{"no service", PostalCodeService::None, "", "01001000"},
          Case{"key missing", PostalCodeService::CepAberto, "", "01001000"},
          Case{"key with a line break", PostalCodeService::CepAberto, "a\r\nX: y", "01001000"},
          Case{"seven digits", PostalCodeService::ViaCep, "", "0100100"},
          Case{"path in the code", PostalCodeService::ViaCep, "", "01001000/../x"}}) {
        SCOPED_TRACE(c.name);
        PostalCodeClient client;
        client.settings = {int(c.service), QString::fromLatin1(c.key), 1000, server.baseUrl(), {}};
        PostalAddress address{QStringLiteral("Rua Antiga"), {}, {}, {}, {}};

        EXPECT_FALSE(client.lookup(QString::fromLatin1(c.code), address));
        EXPECT_TRUE(address.street.isEmpty());
        EXPECT_FALSE(client.lastError().isEmpty());
    }
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST(PostalCodeClient, StoredPositionSelectsTheService) {
    struct Case {
        const char* stored;
        int expected;
        const char* expectedKey;
    };
    for (const Case& c : {Case{"", 3, "antiga"}, Case{"0", 0, "nova"}, Case{"2", 2, "nova"},
                          Case{"4", 4, "nova"}, Case{"9", 0, "nova"}, Case{"x", 0, "nova"}}) {
        SCOPED_TRACE(c.stored);
        PostalCodeSettings settings{3, QStringLiteral("antiga"), 10000, {}, {}};

        configurePostalCodeService(settings, QString::fromLatin1(c.stored),
                                   QStringLiteral(" nova "));

        EXPECT_EQ(settings.service, c.expected);
        EXPECT_EQ(settings.accessKey, c.expectedKey);
    }
    EXPECT_EQ(postalCodeServiceNames(),
              (QStringList{"Nenhum", "ViaCEP", "BrasilAPI", "AwesomeAPI", "CEP Aberto"}));
    for (int position = 0; position < postalCodeServices().size(); ++position)
        EXPECT_EQ(int(postalCodeServices()[position].service), position);
}
