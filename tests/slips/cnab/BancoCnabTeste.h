#pragma once

#include "slips/engine/Boleto.h"
#include "slips/engine/ErroBoleto.h"
#include "slips/engine/RegistroCnab.h"
#include "slips/support/BancoTeste.h"

#include <QString>
#include <functional>

// A bank layout with simple detail writers, so the generic headers, trailers, the remittance
// driver and the return readers can be held against whole files: CNAB 240 segments P and Q per
// title, a CNAB 400 detail record followed by the generic message record.
namespace zudu::slips::teste {

class TBancoCnabTeste : public TBancoTeste {
public:
    explicit TBancoCnabTeste(TBanco* AOwner) : TBancoTeste(AOwner) {
        fpNumero = 777;
        fpNome = QStringLiteral("BANCO TESTE");
        fpNumeroCorrespondente = 778;
        fpTamanhoCarteira = 3;
        fpTamanhoConta = 5;
    }

    // Counts two records per title, as most banks do; off, the trailer derives the count.
    bool contarRegistros = false;
    QString codigoCedenteHeader;
    // Runs at every detail, as another workstation or a disk event would between two titles.
    std::function<void(const TTitulo&)> aoEscreverDetalhe;

    QString GerarRegistroTransacao240(TTitulo& Titulo) override {
        exigirNossoNumero(Titulo);
        ++sequencia_;
        RegistroCnab p(240);
        p.numero(Numero(), 3)
            .literal(u"00013")
            .numero(2 * sequencia_ - 1, 5)
            .literal(u"P 01")
            .brancos(20)
            .texto(Titulo.NossoNumero(), 20)
            .brancos(20)
            .data(Titulo.Vencimento(), u"ddmmyyyy")
            .numero(centsText(Titulo.ValorDocumento(), 15), 15)
            .brancos(140);
        RegistroCnab q(240);
        q.numero(Numero(), 3)
            .literal(u"00013")
            .numero(2 * sequencia_, 5)
            .literal(u"Q 01")
            .texto(Titulo.Sacado.NomeSacado, 40)
            .brancos(183);
        if (contarRegistros)
            fpQtdRegsLote += 2;
        fpQtdRegsCobranca += 1;
        fpVlrRegsCobranca += Titulo.ValorDocumento();
        return p.str() + QStringLiteral("\r\n") + q.str();
    }

    void GerarRegistroTransacao400(TTitulo& Titulo, QStringList& aRemessa) override {
        exigirNossoNumero(Titulo);
        RegistroCnab detalhe(400);
        detalhe.literal(u"1")
            .brancos(61)
            .numero(Titulo.NossoNumero(), 11)
            .brancos(53)
            .numero(centsText(Titulo.ValorDocumento(), 13), 13)
            .brancos(95)
            .texto(Titulo.Sacado.NomeSacado, 40)
            .brancos(120)
            .numero(aRemessa.size() + 1, 6);
        aRemessa.append(detalhe.str());
        const QString mensagem = GerarRegistroMensagem400(Titulo, aRemessa.size());
        if (!mensagem.isEmpty())
            aRemessa.append(mensagem);
    }

    QString CodigoCedenteHeader240() override { return codigoCedenteHeader; }

    TTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override {
        switch (CodOcorrencia) {
        case 2:
            return TTipoOcorrencia::toRetornoRegistroConfirmado;
        case 3:
            return TTipoOcorrencia::toRetornoRegistroRecusado;
        case 6:
            return TTipoOcorrencia::toRetornoLiquidado;
        case 19:
            return TTipoOcorrencia::toRetornoRecebimentoInstrucaoProtestar;
        default:
            return TTipoOcorrencia::toRetornoOutrasOcorrencias;
        }
    }

    QString CodMotivoRejeicaoToDescricao(TTipoOcorrencia TipoOcorrencia, int CodMotivo) override {
        return QStringLiteral("%1-%2").arg(zeroFilled(CodMotivo, 2),
                                           NomeTipoOcorrencia(TipoOcorrencia));
    }

private:
    void exigirNossoNumero(const TTitulo& Titulo) {
        if (aoEscreverDetalhe)
            aoEscreverDetalhe(Titulo);
        if (Titulo.NossoNumero().isEmpty())
            throw ErroBoleto(QStringLiteral("Nosso Número não informado"));
    }

    int sequencia_ = 0;
};

// The beneficiary the test files are written for and read against.
inline void prepararCedente(TCedente& c) {
    c.Nome = QStringLiteral("Construtora Horizonte Azul Empreendimentos Ltda");
    c.TipoInscricao = TPessoaCedente::pJuridica;
    c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    c.setAgencia(QStringLiteral("1234"));
    c.AgenciaDigito = QStringLiteral("5");
    c.setConta(QStringLiteral("98765"));
    c.ContaDigito = QStringLiteral("7");
    c.Convenio = QStringLiteral("1234567");
    c.CodigoCedente = QStringLiteral("445566");
}

// The text of positions from..to (1-based, inclusive) of a record line.
inline QString field(const QString& line, int from, int to) {
    return line.mid(from - 1, to - from + 1);
}

// A fixed-width line of blanks into which a test writes the fields at their positions.
class LinhaFixa {
public:
    explicit LinhaFixa(int tamanho) : texto_(tamanho, u' ') {}
    LinhaFixa& em(int de, const QString& valor) {
        texto_.replace(de - 1, valor.size(), valor);
        return *this;
    }
    const QString& str() const { return texto_; }

private:
    QString texto_;
};

} // namespace zudu::slips::teste
