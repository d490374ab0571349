/*
 * Checks the setters of TCedente, which validate or normalise a value at the moment it is written.
 * What a setter does depends on other state at that time: the inscription kind for the document,
 * the bank layout's sizes for agency and account. That state must therefore be set first.
 */
#include "slips/engine/Boleto.h"
#include "slips/engine/DocumentoFiscal.h"
#include "slips/support/BancoTeste.h"

#include <gtest/gtest.h>

namespace zudu::slips {
namespace {

using teste::mensagemDeErro;

TEST(Cedente, CnpjIsValidatedAndStoredFormatted) {
    TBoleto boleto;
    TCedente& c = boleto.Cedente;
    c.setCNPJCPF(QStringLiteral("11222333000181"));
    EXPECT_EQ(c.CNPJCPF(), "11.222.333/0001-81");
    c.setCNPJCPF(QStringLiteral("99 11.222.333/0001-81")); // the rightmost 14 digits
    EXPECT_EQ(c.CNPJCPF(), "11.222.333/0001-81");

    EXPECT_EQ(mensagemDeErro([&] { c.setCNPJCPF(QStringLiteral("11.222.333/0001-82")); }),
              "CNPJ inválido: 11.222.333/0001-82");
    // A refused document leaves the previous one in place.
    EXPECT_EQ(c.CNPJCPF(), "11.222.333/0001-81");

    // Text without a single digit clears the field instead of raising an error.
    c.setCNPJCPF(QStringLiteral("./-"));
    EXPECT_EQ(c.CNPJCPF(), "");
}

TEST(Cedente, CpfFollowsTheInscriptionKindSetBefore) {
    TBoleto boleto;
    TCedente& c = boleto.Cedente;
    c.TipoInscricao = TPessoaCedente::pFisica;
    c.setCNPJCPF(QStringLiteral("52998224725"));
    EXPECT_EQ(c.CNPJCPF(), "529.982.247-25");
    EXPECT_FALSE(mensagemDeErro([&] { c.setCNPJCPF(QStringLiteral("52998224724")); }).isEmpty());
    EXPECT_EQ(c.CNPJCPF(), "529.982.247-25");

    c.TipoInscricao = TPessoaCedente::pJuridica; // changing the kind later does not reformat
    EXPECT_EQ(c.CNPJCPF(), "529.982.247-25");
}

TEST(Cedente, DocumentCheckDigits) {
    EXPECT_TRUE(cpfValido(u"52998224725"));
    EXPECT_TRUE(cpfValido(u"11144477735"));
    EXPECT_FALSE(cpfValido(u"11144477736"));
    // Ten digits fail on length alone; nothing is filled in before checking.
    EXPECT_FALSE(cpfValido(u"1114447773"));
    EXPECT_TRUE(cnpjValido(u"11444777000161"));
    EXPECT_FALSE(cnpjValido(u"11444777000162"));
    // Formatting does fill with zeros, and it does not validate.
    EXPECT_EQ(formatarCpf(u"1"), "000.000.000-01");
    EXPECT_EQ(formatarCnpj(u"11444777000161"), "11.444.777/0001-61");
}

TEST(Cedente, AgencyAndAccountAreZeroFilledToTheBankSizes) {
    TBoleto boleto;
    TCedente& c = boleto.Cedente;
    // Only text that reads as a nonzero integer is zero-filled, so 12A3 and 0000 stay as typed,
    // whereas " 45 " loses its blanks and becomes 0045. Text longer than the field is cut on the
    // right: 123456 as an agency is 1234.
    const struct {
        const char* valor;
        const char* agencia; // base size 4
        const char* conta;   // base size 10
    } casos[] = {
        {"123", "0123", "0000000123"},  {"12A3", "12A3", "12A3"},         {"0000", "0000", "0000"},
        {" 45 ", "0045", "0000000045"}, {"123456", "1234", "0000123456"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.valor);
        c.setAgencia(QString::fromLatin1(caso.valor));
        c.setConta(QString::fromLatin1(caso.valor));
        EXPECT_EQ(c.Agencia(), caso.agencia);
        EXPECT_EQ(c.Conta(), caso.conta);
    }

    auto& layout = boleto.Banco.InstalarBancoClass<teste::TBancoTeste>();
    // The sizes have to change before the setters run, because the filling happens there.
    layout.fpTamanhoAgencia = 5;
    layout.fpTamanhoConta = 12;
    c.setAgencia(QStringLiteral("77"));
    c.setConta(QStringLiteral("77"));
    EXPECT_EQ(c.Agencia(), "00077");
    EXPECT_EQ(c.Conta(), "000000000077");
}

} // namespace
} // namespace zudu::slips
