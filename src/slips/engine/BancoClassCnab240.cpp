// Generic CNAB 240 file and batch headers and trailers.
#include "slips/engine/BancoClass.h"
#include "slips/engine/Boleto.h"
#include "slips/engine/RegistroCnab.h"

namespace zudu::slips {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString TBancoClass::GerarRegistroHeader240(int NumeroRemessa) {
    // The reference is not const because the step below writes into the beneficiary itself, and
    // the value stays there after the call. With ContaDigito "12" and a blank
    // DigitoVerificadorAgenciaConta, the latter becomes "2", while ContaDigito keeps both
    // characters.
    TCedente& cedente = Cedente();
    // A two-character account digit is the account digit and the branch-and-account digit.
    if (cedente.ContaDigito.size() > 1 && cedente.DigitoVerificadorAgenciaConta.trimmed().isEmpty())
        cedente.DigitoVerificadorAgenciaConta = cedente.ContaDigito.right(1);

    const QString codigoCedente = CodigoCedenteHeader240().trimmed();
    // Both headers carry this same 14-column block: either the beneficiary code filled to 14, or
    // 12 columns of account, one of account digit and one of branch-and-account digit.
    // LerRetorno240 makes the same choice when it reads columns 59 to 72.
    const auto blocoConta = [&] {
        if (!codigoCedente.isEmpty())
            return padLeft(codigoCedente, 14, u'0');
        return padLeft(cedente.Conta(), 12, u'0') + padLeft(FormatarContaDigito(), 1, u'0') +
               padRight(FormatarDigitoAgenciaConta(), 1);
    };
    const QString cnpjCpf = digitsOnly(cedente.CNPJCPF());

    // Read once, so the date and the time in the file header belong to the same instant even
    // around midnight.
    const QDateTime agoraArquivo = Relogio().now();
    RegistroCnab arquivo(240);
    arquivo.numero(Numero(), 3)
        .literal(u"0000")
        .literal(u"0")
        .brancos(9)
        .numero(TipoInscricaoCedenteToCodigo(), 1)
        .numero(cnpjCpf, 14)
        .numero(FormatarConvenio(20), 20)
        .numero(digitsOnly(cedente.Agencia()), 5)
        .numero(FormatarAgenciaDigito(), 1)
        .numero(blocoConta(), 14)
        .texto(cedente.Nome, 30)
        .texto(Nome(), 30)
        .brancos(10)
        .literal(u"1")
        .data(agoraArquivo.date(), u"ddmmyyyy")
        .literal(agoraArquivo.time().toString(QStringLiteral("HHmmss")))
        .numero(NumeroRemessa, 6)
        .numero(LayoutVersaoArquivo(), 3)
        .numero(DensidadeGravacao(), 5)
        .texto(ReservadoHeader240(), 69);

    // The document takes 15 columns here against 14 in the file header, so the fields after it sit
    // one column further right: the account block is at 60 to 73, not 59 to 72.
    RegistroCnab lote(240);
    lote.numero(Numero(), 3)
        .literal(u"0001")
        .literal(u"1")
        .literal(u"R")
        .literal(u"01")
        .brancos(2)
        .numero(LayoutVersaoLote(), 3)
        .brancos(1)
        .numero(TipoInscricaoCedenteToCodigo(), 1)
        .numero(cnpjCpf, 15)
        .numero(FormatarConvenio(20), 20)
        .numero(cedente.Agencia(), 5)
        .numero(FormatarAgenciaDigito(), 1)
        .numero(blocoConta(), 14)
        .texto(cedente.Nome, 30)
        .brancos(40)
        .brancos(40)
        .numero(NumeroRemessa, 8)
        .data(Relogio().today(), u"ddmmyyyy")
        .literal(u"00000000")
        .brancos(33);

    return arquivo.str() + kCrLf + lote.str();
}

// The estimate takes one entry off for the headers, which GerarRegistroHeader240 returns as a
// single string. Three entries give (3 - 1) * 3 = 6 segments, so the batch count is 6 + 2 = 8 with
// its own header and trailer, and the file count is 6 + 4 = 10. The qMax keeps an empty list from
// giving a negative count.
QString TBancoClass::GerarRegistroTrailler240(const QStringList& ARemessa) {
    const ZerarContadoresLote zerar(*this, ZerarContadoresLote::sempre);
    // Bank writers that do not count leave it at 0: three segments per title then.
    if (fpQtdRegsLote == 0)
        fpQtdRegsLote = static_cast<int>(qMax<qsizetype>(ARemessa.size() - 1, 0)) * 3;

    RegistroCnab lote(240);
    lote.numero(Numero(), 3)
        .literal(u"0001")
        .literal(u"5")
        .brancos(9)
        .numero(fpQtdRegsLote + 2, 6)
        .numero(fpQtdRegsCobranca, 6)
        .numero(centsText(fpVlrRegsCobranca, 17), 17)
        .zeros(6)
        .zeros(17)
        .zeros(6)
        .zeros(17)
        .zeros(6)
        .zeros(17)
        .brancos(8)
        .brancos(117);

    // The fixed count of one batch matches the single batch 0001 opened by the header.
    RegistroCnab arquivo(240);
    arquivo.numero(Numero(), 3)
        .literal(u"9999")
        .literal(u"9")
        .brancos(9)
        .literal(u"000001")
        .numero(fpQtdRegsLote + 4, 6)
        .zeros(6)
        .brancos(205);

    return lote.str() + kCrLf + arquivo.str();
}

} // namespace zudu::slips
