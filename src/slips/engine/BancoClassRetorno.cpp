// Generic return readers and the beneficiary check.
#include "slips/engine/BancoClass.h"
#include "slips/engine/Boleto.h"
#include "slips/engine/ErroBoleto.h"
#include "slips/engine/LeituraRetorno.h"
#include "slips/engine/RecordText.h"

#include <algorithm>
#include <iterator>

namespace zudu::slips {

using namespace retorno;

namespace {

// A line past the end reads as empty, so an empty list fails at the bank number check of the
// readers instead of being indexed out of range.
QString linha(const QStringList& linhas, qsizetype indice) {
    return indice < linhas.size() ? linhas[indice] : QString();
}

// Two blanks (or a field cut off by a short line) mean "no motive".
QStringView codigoMotivo(QStringView campo) {
    // The result is a view of either the literal or the caller's line, so the line must outlive
    // it.
    return campo.trimmed().isEmpty() ? QStringView(u"00") : campo;
}

// Occurrences whose first motive is named even when it is 0.
bool sempreComMotivo(QStringView ocorrencia) {
    static constexpr QStringView kOcorrencias[] = {u"02", u"06", u"09", u"10", u"15", u"17"};
    return std::find(std::begin(kOcorrencias), std::end(kOcorrencias), ocorrencia) !=
           std::end(kOcorrencias);
}

// A text of zeros alone becomes empty, and "00012345678901" becomes "12345678901".
QString semZerosEsquerda(QStringView digitos) {
    qsizetype i = 0;
    while (i < digitos.size() && digitos[i] == u'0')
        ++i;
    return digitos.sliced(i).toString();
}

} // namespace

QString TBancoClass::ExtrairNossoNumeroRetorno(const QString& Retorno) {
    // The setting changes only the length read; the starting column stays the same. In this file
    // trecho takes a starting column and a length, while campo takes a first and a last column,
    // both counted from 1.
    const int tamanho =
        Boleto().LerNossoNumeroCompleto ? fpTamanhoMaximoNossoNum : TamanhoNossoNumeroRetorno();
    return trecho(Retorno, PosicaoNossoNumeroRetorno(), tamanho).toString();
}

// Control runs from the bank check through the file data and the beneficiary checks to the titles.
// A failed beneficiary check leaves the old titles in the list, but the file dates and number on
// the engine have already been replaced.
void TBancoClass::LerRetorno400(const QStringList& ARetorno) {
    TBoleto& boleto = Boleto();
    TCedente& cedente = Cedente();
    const Clock& relogio = Relogio();
    const QString header = linha(ARetorno, 0);
    // A field that holds no number counts as -1 rather than 0, because 0 is the number
    // TBoleto::Imprimir takes to mean that no bank is defined.
    if (numero(campo(header, 77, 79)).value_or(-1) != Numero())
        throw ErroBoleto(boleto.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") +
                         Nome());

    const QString codigoCedente = campo(header, 27, 46).trimmed().toString();
    const QString nomeCedente = campo(header, 47, 76).trimmed().toString();
    // The current date is passed as the fallback, so a zero field leaves DataArquivo as it was.
    // The other dates of this reader work the same way.
    boleto.DataArquivo =
        dataSeMaiorQueZero(campo(header, 95, 100), u"ddmmyy", relogio, boleto.DataArquivo);
    boleto.NumeroArquivo = static_cast<int>(numero(campo(header, 109, 113)).value_or(0));
    boleto.DataCreditoLanc =
        dataSeMaiorQueZero(campo(header, 380, 385), u"ddmmyy", relogio, boleto.DataCreditoLanc);

    // The document, branch and account are taken from the first detail, not from the header. With
    // a header alone they come out empty and ValidarDadosRetorno has nothing to compare.
    const QString primeiroDetalhe = linha(ARetorno, 1);
    const bool cpf = campo(primeiroDetalhe, 2, 3) == u"11";
    // A CPF sits at the right end of the 14-column document field, so its 11 digits start at
    // column 7 instead of 4.
    const QString cnpjCpf =
        (cpf ? campo(primeiroDetalhe, 7, 17) : campo(primeiroDetalhe, 4, 17)).toString();
    const QString agencia = trecho(primeiroDetalhe, 26, fpTamanhoAgencia).trimmed().toString();
    const int tamanhoConta = TamanhoContaRetorno();
    const QString conta = trecho(primeiroDetalhe, 30, tamanhoConta).trimmed().toString();
    // The digit follows the account directly: with a 7-column account starting at 30 it is column
    // 37, just before SeuNumero at 38.
    const QString contaDigito = trecho(primeiroDetalhe, 30 + tamanhoConta, 1).toString();

    // The empty document skips that comparison, and false asks for the account to be compared
    // instead of the beneficiary code.
    ValidarDadosRetorno(agencia, conta, {}, false);
    // The file carries the code zero-filled to 20 columns, so the configured code is widened the
    // same way before the texts are compared.
    if (!boleto.LeCedenteRetorno && codigoCedente != padLeft(cedente.CodigoCedente, 20, u'0'))
        throw ErroBoleto(QStringLiteral("Código da Empresa do arquivo inválido"));

    // This must come before setCNPJCPF, which validates by the type. It is updated even when the
    // rest of the beneficiary is not taken from the file.
    cedente.TipoInscricao = cpf ? TPessoaCedente::pFisica : TPessoaCedente::pJuridica;
    if (boleto.LeCedenteRetorno) {
        try {
            cedente.setCNPJCPF(cnpjCpf);
        } catch (const ErroBoleto&) {
            // The document of the file is taken only when it is valid.
        }
        cedente.CodigoCedente = codigoCedente;
        cedente.Nome = nomeCedente;
        cedente.setAgencia(agencia);
        cedente.AgenciaDigito = QStringLiteral("0");
        cedente.setConta(conta);
        cedente.ContaDigito = contaDigito;
    }

    boleto.ListadeBoletos.Clear();
    // Skips the header at index 0 and the last line, which is taken to be the trailer: a list of
    // five lines visits indexes 1 to 3.
    for (qsizetype i = 1; i + 1 < ARetorno.size(); ++i) {
        const QString& detalhe = ARetorno[i];
        if (!detalhe.startsWith(u'1'))
            continue;
        // The title joins the list before its fields are read, so an exception further down leaves
        // it there partly filled.
        TTitulo& titulo = boleto.CriarTituloNaLista();
        titulo.setCarteira(trecho(detalhe, PosicaoCarteiraRetorno(), 3).toString());
        titulo.SeuNumero = campo(detalhe, 38, 62).toString();
        titulo.setNossoNumero(ExtrairNossoNumeroRetorno(detalhe));
        const QStringView ocorrencia = codigoMotivo(campo(detalhe, 109, 110));
        titulo.OcorrenciaOriginal.Tipo =
            CodOcorrenciaToTipo(static_cast<int>(numero(ocorrencia).value_or(0)));
        titulo.DataOcorrencia =
            dataSeMaiorQueZero(campo(detalhe, 111, 116), u"ddmmyy", relogio, titulo.DataOcorrencia);
        titulo.NumeroDocumento = campo(detalhe, 117, 126).toString();
        titulo.setVencimento(
            dataSeMaiorQueZero(campo(detalhe, 147, 152), u"ddmmyy", relogio, titulo.Vencimento()));
        titulo.setValorDocumento(valor(campo(detalhe, 153, 165)));
        // An unreadable bank field gives -1, which keeps it apart from a bank field of zeros.
        titulo.Liquidacao.Banco = static_cast<int>(numero(campo(detalhe, 166, 168)).value_or(-1));
        titulo.Liquidacao.Agencia = campo(detalhe, 169, 172).toString();
        titulo.Liquidacao.Origem.clear();
        titulo.ValorDespesaCobranca = valor(campo(detalhe, 176, 188));
        titulo.ValorOutrasDespesas = valor(campo(detalhe, 189, 201));
        titulo.ValorIOF = valor(campo(detalhe, 215, 227));
        titulo.ValorAbatimento = valor(campo(detalhe, 228, 240));
        titulo.ValorDesconto = valor(campo(detalhe, 241, 253));
        titulo.ValorRecebido = valor(campo(detalhe, 254, 266));
        titulo.ValorPago = titulo.ValorRecebido;
        titulo.ValorMoraJuros = valor(campo(detalhe, 267, 279));
        titulo.ValorOutrosCreditos = valor(campo(detalhe, 280, 292));
        titulo.DataCredito =
            dataSeMaiorQueZero(campo(detalhe, 296, 301), u"ddmmyy", relogio, titulo.DataCredito);

        // This occurrence carries its answer in column 295 instead of motive codes, so the loop
        // over column 319 and beyond is skipped. The raw character is stored as the motive, next
        // to its description.
        if (ocorrencia == u"19") {
            const QString resposta = campo(detalhe, 295, 295).toString();
            titulo.MotivoRejeicaoComando.append(resposta);
            titulo.DescricaoMotivoRejeicaoComando.append(
                resposta == u"A" ? QStringLiteral("A - Aceito") : QStringLiteral("D - Desprezado"));
            continue;
        }
        // Five two-column codes start at 319, so k = 2 reads columns 323 and 324.
        for (int k = 0; k < 5; ++k) {
            const int de = 319 + 2 * k;
            const QStringView codigo = codigoMotivo(campo(detalhe, de, de + 1));
            // The second argument is the line number counted from 1, while i counts from 0.
            const int motivo = inteiroObrigatorio(codigo, static_cast<int>(i) + 1);
            // A zero code counts only in the first slot. With "00" there, occurrence "02" gets the
            // bank's description for motive 0, while "03" falls to "Sem Motivo" below. Both lists
            // grow together, so a motive and its description share an index.
            if (motivo != 0 || (k == 0 && sempreComMotivo(ocorrencia))) {
                titulo.MotivoRejeicaoComando.append(codigo.toString());
                titulo.DescricaoMotivoRejeicaoComando.append(
                    CodMotivoRejeicaoToDescricao(titulo.OcorrenciaOriginal.Tipo, motivo));
            } else if (k == 0) {
                titulo.MotivoRejeicaoComando.append(QStringLiteral("00"));
                titulo.DescricaoMotivoRejeicaoComando.append(QStringLiteral("Sem Motivo"));
            }
        }
    }
}

// Each title is built from two kinds of line: a T segment creates it, and the segments after it
// add amounts and dates to that same title until the next T.
void TBancoClass::LerRetorno240(const QStringList& ARetorno) {
    TBoleto& boleto = Boleto();
    TCedente& cedente = Cedente();
    const Clock& relogio = Relogio();
    const QString header = linha(ARetorno, 0);
    if (numero(campo(header, 1, 3)).value_or(-1) != Numero())
        throw ErroBoleto(boleto.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") +
                         Nome());

    boleto.DataArquivo = data(campo(header, 144, 151), u"ddmmyyyy", relogio);
    boleto.NumeroArquivo = static_cast<int>(numero(campo(header, 158, 163)).value_or(0));
    // Only the document is compared here; with an empty account the check returns before it looks
    // at the branch. It must run before the block below, which overwrites the beneficiary.
    ValidarDadosRetorno({}, {}, digitsOnly(campo(header, 19, 32)), false);

    if (boleto.LeCedenteRetorno) {
        cedente.Nome = campo(header, 73, 102).trimmed().toString();
        cedente.TipoInscricao =
            campo(header, 18, 18) == u"1" ? TPessoaCedente::pFisica : TPessoaCedente::pJuridica;
        // An ErroBoleto for an invalid document is not caught here, unlike in LerRetorno400, so it
        // ends the reading with the name and type already replaced.
        cedente.setCNPJCPF(digitsOnly(campo(header, 19, 32)));
        cedente.Convenio = campo(header, 33, 52).trimmed().toString();
        cedente.setAgencia(campo(header, 53, 57).trimmed().toString());
        cedente.AgenciaDigito = campo(header, 58, 58).trimmed().toString();
        // Mirrors blocoConta in GerarRegistroHeader240: columns 59 to 72 hold either one
        // beneficiary code or an account in 59 to 70 followed by its digit in 71.
        if (!CodigoCedenteHeader240().trimmed().isEmpty()) {
            cedente.CodigoCedente = campo(header, 59, 72).trimmed().toString();
        } else {
            cedente.setConta(campo(header, 59, 70).trimmed().toString());
            cedente.ContaDigito = campo(header, 71, 71).trimmed().toString();
        }
    }

    const auto lerSegmentoT = [&](TTitulo& titulo, const QString& segmento, int numeroLinha) {
        titulo.OcorrenciaOriginal.Tipo =
            CodOcorrenciaToTipo(static_cast<int>(numero(campo(segmento, 16, 17)).value_or(0)));
        titulo.setCarteira(
            trecho(segmento, PosicaoCarteiraRetorno(), fpTamanhoCarteira).toString());
        titulo.setNossoNumero(ExtrairNossoNumeroRetorno(segmento));
        // The order matters, because the file's code less one is the index: code 3 picks
        // tcCaucionada.
        static const TCaracTitulo kCaracteristicas[] = {
            TCaracTitulo::tcSimples, TCaracTitulo::tcVinculada, TCaracTitulo::tcCaucionada,
            TCaracTitulo::tcDescontada, TCaracTitulo::tcVendor};
        const int caracteristica = inteiroObrigatorio(campo(segmento, 58, 58), numeroLinha);
        // A code outside 1 to 5 leaves the title's characteristic as it was and keeps the index
        // inside the table.
        if (caracteristica >= 1 && caracteristica <= 5)
            titulo.CaracTitulo = kCaracteristicas[caracteristica - 1];
        // The length depends on the bank; 15 columns are available before the due date at 74.
        titulo.NumeroDocumento = trecho(segmento, 59, fpTamanhoNumeroDocumento).toString();
        titulo.setVencimento(
            dataSeNaoZeros(campo(segmento, 74, 81), u"ddmmyyyy", relogio, titulo.Vencimento()));
        titulo.setValorDocumento(valor(campo(segmento, 82, 96)));
        titulo.SeuNumero = campo(segmento, 106, 130).toString();
        titulo.ValorDespesaCobranca = valor(campo(segmento, 199, 213));
        // Blank and "00" codes are dropped in every slot, so a title without motives keeps empty
        // lists here, with no "Sem Motivo" entry as in LerRetorno400. A code that is not a number
        // keeps its text and is described as motive 0.
        for (int k = 0; k < 5; ++k) {
            const int de = 214 + 2 * k;
            const QStringView codigo = campo(segmento, de, de + 1);
            if (codigo.trimmed().isEmpty() || codigo.trimmed() == u"00")
                continue;
            titulo.MotivoRejeicaoComando.append(codigo.toString());
            titulo.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(
                titulo.OcorrenciaOriginal.Tipo, static_cast<int>(numero(codigo).value_or(0))));
        }
    };
    const auto lerSegmentoU = [&](TTitulo& titulo, const QString& segmento) {
        titulo.ValorMoraJuros = valor(campo(segmento, 18, 32));
        titulo.ValorDesconto = valor(campo(segmento, 33, 47));
        titulo.ValorAbatimento = valor(campo(segmento, 48, 62));
        titulo.ValorIOF = valor(campo(segmento, 63, 77));
        titulo.ValorRecebido = valor(campo(segmento, 78, 92));
        titulo.ValorOutrasDespesas = valor(campo(segmento, 108, 122));
        titulo.ValorOutrosCreditos = valor(campo(segmento, 123, 137));
        titulo.DataOcorrencia =
            dataSeNaoZeros(campo(segmento, 138, 145), u"ddmmyyyy", relogio, titulo.DataOcorrencia);
        titulo.DataCredito =
            dataSeNaoZeros(campo(segmento, 146, 153), u"ddmmyyyy", relogio, titulo.DataCredito);
    };

    boleto.ListadeBoletos.Clear();
    // Segments before the first T belong to no title and are skipped.
    TTitulo* titulo = nullptr;
    for (qsizetype i = 1; i + 1 < ARetorno.size(); ++i) {
        const QString& segmento = ARetorno[i];
        // Column 8 holds the record type. Only details, type 3, go on, so batch headers (1) and
        // trailers (5 and 9) are passed over.
        if (campo(segmento, 8, 8) != u"3")
            continue;
        if (campo(segmento, 14, 14) == u"T") {
            // The pointer stays valid while the list grows, because the list owns each title
            // through a pointer and the title itself does not move.
            titulo = &boleto.CriarTituloNaLista();
            lerSegmentoT(*titulo, segmento, static_cast<int>(i) + 1);
        } else if (titulo) {
            lerSegmentoU(*titulo, segmento);
        }
    }
}

// The result is true or an ErroBoleto, never false, so callers may ignore it. An empty document
// skips its check, and an empty account ends the method without comparing the branch.
bool TBancoClass::ValidarDadosRetorno(const QString& AAgencia, const QString& AContaCedente,
                                      const QString& ACNPJCPF, bool AValidaCodCedente) {
    const TBoleto& boleto = Boleto();
    const TCedente& cedente = Cedente();
    // When the beneficiary is to be read from the file, there is nothing to compare it with.
    if (boleto.LeCedenteRetorno)
        return true;
    // Leading zeros do not count: a CPF arrives zero-filled to the CNPJ's width.
    if (!ACNPJCPF.isEmpty() &&
        semZerosEsquerda(ACNPJCPF) != semZerosEsquerda(digitsOnly(cedente.CNPJCPF())))
        throw ErroBoleto(
            QStringLiteral("CNPJ\\CPF: %1 do arquivo não corresponde aos dados do Cedente!")
                .arg(ACNPJCPF));
    if (AContaCedente.isEmpty())
        return true;
    bool confere = false;
    // In this mode AContaCedente holds the beneficiary code. Both pairs are compared as numbers,
    // so "0012" matches "12", and a text without a number never matches.
    if (AValidaCodCedente) {
        const auto agencia = numero(AAgencia);
        const auto codigo = numero(AContaCedente);
        confere = agencia && codigo && *agencia == numero(digitsOnly(cedente.Agencia())) &&
                  *codigo == numero(digitsOnly(cedente.CodigoCedente));
    } else {
        // The account in the file may be narrower than the stored one, so only that many final
        // digits are compared: "2345678" matches a stored "0012345678". The branch must match in
        // full, leading zeros included.
        const QString contaCedente = digitsOnly(cedente.Conta());
        confere = AAgencia == digitsOnly(cedente.Agencia()) &&
                  AContaCedente == contaCedente.right(AContaCedente.size());
    }
    if (!confere)
        throw ErroBoleto(QStringLiteral("Agencia: %1 \\ Conta: %2 do arquivo não correspondem aos "
                                        "dados do Cedente!")
                             .arg(AAgencia, AContaCedente));
    return true;
}

} // namespace zudu::slips
